"""A tester of our own on a pseudo-terminal for the bad-input cases: it
opens sessions like a real one and answers the first get request of a load
with whatever the case asks for (non-hex garbage, a NAK of an odd length,
an unknown code ...), and every later one with silence. Frames are built
here with Python's own CRC (CRC-16/CCITT-FALSE is binascii.crc_hqx from
0xFFFF), independent of the programs under test."""
import binascii
import os
import select
import threading
import tty

SESSION_START = 0x10
SESSION_CONFIRM = 0x12
FINAL_ACK = 1
NAK = 0


def frame(sequence, code, data=b""):
    """The characters of a response frame, terminator included."""
    body = bytes([sequence, code, len(data) >> 8, len(data) & 0xFF]) + data
    crc = binascii.crc_hqx(body, 0xFFFF)
    return (body + bytes([crc >> 8, crc & 0xFF])).hex().upper().encode() + b"\r"


class FakeTester:
    """answer(sequence) gives the bytes sent for the first get request."""

    def __init__(self, answer):
        self.answer = answer
        self.master, slave = os.openpty()
        tty.setraw(slave)
        self.path = os.ttyname(slave)
        self._slave = slave
        self._stop = False
        self.gets = 0
        self._thread = threading.Thread(target=self._serve, daemon=True)
        self._thread.start()

    def close(self):
        self._stop = True
        self._thread.join(5)
        os.close(self.master)
        os.close(self._slave)

    def _serve(self):
        text = b""
        while not self._stop:
            ready, _, _ = select.select([self.master], [], [], 0.05)
            if not ready:
                continue
            try:
                data = os.read(self.master, 4096)
            except OSError:
                return
            for byte in data:
                if byte == 0x0D:
                    self._take(text)
                    text = b""
                elif chr(byte) in "0123456789ABCDEF":
                    text += bytes([byte])
                else:
                    text = b""

    def _take(self, text):
        if len(text) < 16 or len(text) % 2:
            return
        request = bytes.fromhex(text.decode())
        if binascii.crc_hqx(request, 0xFFFF) != 0:
            return
        sequence, command = request[0], request[1]
        if command in (SESSION_START, SESSION_CONFIRM):
            os.write(self.master, frame(sequence, FINAL_ACK))
            return
        self.gets += 1
        if self.gets == 1:
            os.write(self.master, self.answer(sequence))
