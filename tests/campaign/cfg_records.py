"""The records of a .cfg file, as the campaign compares them: a list of
(item, instance, data) in file order. The layout is the one the programs
write: a 14-byte header (magic 0xC392410B, version, reserved, constant
1000, signed record count at byte 10), then per record a marker 0, item,
instance, a 16-bit length and the data."""
import struct

MAGIC = 0xC392410B
HEADER = struct.Struct("<IHHHi")


class NotAConfig(Exception):
    pass


def parse(data):
    """The records of a whole .cfg file; NotAConfig for anything that the
    programs' own reader would refuse."""
    if len(data) < HEADER.size:
        raise NotAConfig("%d bytes, shorter than the header" % len(data))
    magic, version, reserved, constant, count = HEADER.unpack_from(data)
    if magic != MAGIC or version > 1 or reserved != 0 or constant != 1000:
        raise NotAConfig("bad header")
    if count > 2000:
        raise NotAConfig("count %d" % count)
    records, at = [], HEADER.size
    for number in range(1, max(count, 0) + 1):
        if at + 5 > len(data) or data[at] != 0:
            raise NotAConfig("record %d: cut short or bad marker" % number)
        item, instance, length = struct.unpack_from("<BBH", data, at + 1)
        at += 5
        if length > 250 or at + length > len(data):
            raise NotAConfig("record %d: bad length %d" % (number, length))
        records.append((item, instance, bytes(data[at:at + length])))
        at += length
    return records


def read(path):
    with open(path, "rb") as f:
        return parse(f.read())


def build(records):
    """The bytes of a .cfg file holding records."""
    out = bytearray(HEADER.pack(MAGIC, 1, 0, 1000, len(records)))
    for item, instance, data in records:
        out += struct.pack("<BBBH", 0, item, instance, len(data)) + data
    return bytes(out)


def by_address(records):
    """{(item, instance): data}; the first of two equal addresses wins, as
    in the programs' own lookup."""
    table = {}
    for item, instance, data in records:
        table.setdefault((item, instance), data)
    return table
