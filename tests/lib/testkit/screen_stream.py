"""The tester's screen-image stream and the terminal's bitmap file, written
from the format's description alone, apart from the C++ code they test.

The image: 240 rows of 40 bytes, row 0 at the top, the most significant bit
of a byte leftmost, 1 white. The stream: six 0xFF start an image; then
groups of a flag byte and eight items, item k a single pixel byte when bit k
of the flag byte is 0, else a count c and a pixel byte stored c + 1 times.
Pixel bytes run down byte column 0, then column 1, and so on. After five
0xFF in a row the sender puts one byte that is not 0xFF.
"""
import random
import struct

ROWS = 240
ROW_BYTES = 40
IMAGE_BYTES = ROWS * ROW_BYTES
START = b"\xff" * 6
XON = 0x11
XOFF = 0x13


def test_image(seed):
    """An image with what the stream has to carry: long runs of 0xFF (so
    counts and pixels of 0xFF need stuffing), XON and XOFF bytes, runs
    across column ends, noise, and a pattern that differs by seed."""
    rng = random.Random(seed)
    image = bytearray(IMAGE_BYTES)
    for row in range(ROWS):
        for col in range(ROW_BYTES):
            if col < 4:
                value = 0xFF
            elif col < 8:
                value = XON if (row + col) % 2 else XOFF
            elif col < 12:
                value = 0x00
            elif row < 120:
                value = rng.randrange(256)
            else:
                value = (row * 3 + col * 5 + seed) & 0xFF
            image[row * ROW_BYTES + col] = value
    return bytes(image)


def inverted(image):
    return bytes(b ^ 0xFF for b in image)


def _stream_order(image):
    return [image[(i % ROWS) * ROW_BYTES + i // ROWS]
            for i in range(IMAGE_BYTES)]


def _items(pixels, rng):
    """(copies, value) items. Runs are cut at lengths that vary; now and
    then a single byte goes as a run of one (count 0); a run at the very end
    claims more copies than the image has room for."""
    items = []
    i = 0
    while i < len(pixels):
        length = 1
        cap = rng.choice((256, 200, 17))
        while (length < cap and i + length < len(pixels)
               and pixels[i + length] == pixels[i]):
            length += 1
        items.append([length, pixels[i]])
        i += length
    if items[-1][0] > 1:
        items[-1][0] = 256
    return items


def _as_run(copies, rng):
    return copies > 1 or rng.random() < 0.1


def encode(image, seed=0):
    """One image as the tester sends it, start included."""
    rng = random.Random(seed)
    body = []
    items = _items(_stream_order(image), rng)
    for first in range(0, len(items), 8):
        group = items[first:first + 8]
        runs = [_as_run(copies, rng) for copies, _ in group]
        body.append(sum(1 << k for k, run in enumerate(runs) if run))
        for (copies, value), run in zip(group, runs):
            if run:
                body.append(copies - 1)
            body.append(value)
    out = bytearray(START)
    ff_run = 0
    for b in body:
        out.append(b)
        ff_run = ff_run + 1 if b == 0xFF else 0
        if ff_run == 5:
            out.append(rng.randrange(0xFF))  # anything but 0xFF
            ff_run = 0
    if ff_run:
        out.append(0x00)  # so that trailing 0xFF can't join the next start
    return bytes(out)


def bitmap_file(image):
    """The 9662-byte bitmap file: headers, colours black and white, rows
    from the bottom up."""
    header = struct.pack("<2sIHHI", b"BM", 62 + IMAGE_BYTES, 0, 0, 62)
    info = struct.pack("<IiiHHIIiiII", 40, 320, 240, 1, 1, 0, 0, 0, 0, 2, 0)
    colours = bytes([0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0])
    rows = b"".join(image[row * ROW_BYTES:(row + 1) * ROW_BYTES]
                    for row in reversed(range(ROWS)))
    return header + info + colours + rows


# Bytes a tester might send before an image: never six 0xFF in a row.
NOISE = b"\x13\x11 ready\r\n\xff\xff\xff\xff\xff\x00\xff\x01"
