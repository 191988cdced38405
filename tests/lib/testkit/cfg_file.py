"""The .cfg configuration file, written and read on the tests' side so that
what the programs save can be checked byte for byte, and the catalogue rows
the window tests need (item, highest instance, group, description), in the
catalogue's order."""
import struct

HEADER = struct.pack("<IHHH", 0xC392410B, 1, 0, 1000)
DATE_ITEM = 11

# Catalogue rows in table order: item, highest instance, group, description.
CATALOGUE = [
    (0, 0, 0, None), (1, 0, 0, None), (2, 0, 0, None), (12, 255, 0, None),
    (20, 0, 1, "Set currently selected user"),
    (21, 255, 1, "Set user names"),
    (22, 255, 1, "Set user buzzer options"),
    (23, 255, 1, "Set user operating levels"),
    (24, 255, 1, "Set user startup modes"),
    (30, 0, 2, "Set currently selected site"),
    (31, 255, 2, "Set site names"),
    (32, 0, 3, "Set currently selected location"),
    (33, 255, 3, "Set location names"),
    (35, 0, 4, "Set the 'default sequence' test settings"),
    (36, 0, 4, "Set the 'use testcodes' test settings"),
    (37, 255, 4, "Set test sequence names and settings"),
    (67, 255, 4, "Set all extio test settings"),
    (48, 0, 5, "Set appliance number handling option"),
    (54, 0, 5, "Set allowable test types option"),
    (55, 0, 5, "Set currently selected fixed test type"),
    (64, 0, 5, "Set normal/fast test mode option"),
    (46, 0, 5, "Set action to take after a test failure"),
    (51, 0, 5, "Set action to take after test completion"),
    (49, 0, 5, "Set comments condition option"),
    (50, 0, 5, "Set comments designators configuration"),
    (68, 255, 5, "Set appliance description list entries"),
    (42, 1, 6, "Set download configuration"),
    (69, 0, 6, "Set configured transfer printer type"),
    (47, 0, 6, "Set configured roll printer type"),
    (58, 0, 6, "Set roll printer baud rate"),
    (56, 0, 6, "Set pass/fail label title"),
    (57, 0, 6, "Set product/testname label title"),
    (62, 0, 6, "Set label title"),
    (45, 0, 7, "Set output polarity setting"),
    (44, 0, 7, "Set sub-leakage modifier"),
    (63, 0, 7, "Set minimum DC ramp down times"),
    (52, 0, 7, "Set miscellaneous system options"),
    (53, 0, 7, "Set password protection options"),
    (65, 0, 7, "Set extio digital output signal names"),
    (66, 0, 7, "Set extio analogue input signal names"),
    (13, 255, 8, "Set bareboard testing calibration"),
]
BARE_BOARD_ITEM = 13


def encode(records):
    """records: (item, instance, data) in file order."""
    out = bytearray(HEADER + struct.pack("<i", len(records)))
    for item, instance, data in records:
        out += struct.pack("<BBBH", 0, item, instance, len(data)) + data
    return bytes(out)


class NotAConfig(ValueError):
    """A file that the programs' own reader would refuse."""


def decode(data):
    """The records of a whole .cfg file as (item, instance, data) in file
    order; NotAConfig for anything that the programs' reader refuses: a bad
    header, more than 2000 records, a bad marker, a length over 250 or past
    the end."""
    if len(data) < 14 or data[:10] != HEADER:
        raise NotAConfig("not a .cfg header: %s" % data[:10].hex())
    (count,) = struct.unpack_from("<i", data, 10)
    if count > 2000:
        raise NotAConfig("count %d" % count)
    records, offset = [], 14
    for number in range(1, max(count, 0) + 1):
        if offset + 5 > len(data) or data[offset] != 0:
            raise NotAConfig("record %d: cut short or bad marker" % number)
        item, instance, length = struct.unpack_from("<BBH", data, offset + 1)
        offset += 5
        if length > 250 or offset + length > len(data):
            raise NotAConfig("record %d: bad length %d" % (number, length))
        records.append((item, instance, bytes(data[offset:offset + length])))
        offset += length
    return records


def read(path):
    with open(path, "rb") as f:
        return decode(f.read())


def by_address(records):
    """{(item, instance): data}; the first of two equal addresses wins, as
    in the programs' own lookup."""
    table = {}
    for item, instance, data in records:
        table.setdefault((item, instance), data)
    return table


def loaded_from(tester, bare_board):
    """What a load from a tester holding records reads, in order, after the
    configuration date: catalogue rows in order, each row's instances from
    0 up to its highest or the first one missing."""
    held = {(item, instance): data for item, instance, data in tester}
    read = []
    for item, highest, _, _ in CATALOGUE:
        if item == BARE_BOARD_ITEM and not bare_board:
            continue
        instance = 0
        while instance <= highest and (item, instance) in held:
            read.append((item, instance, held[(item, instance)]))
            instance += 1
    return read
