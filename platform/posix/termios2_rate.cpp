// termios2 with BOTHER: exact rates on Linux. Kept apart from <termios.h>.
#include "platform/posix/termios2_rate.h"

#include <asm/termbits.h>
#include <sys/ioctl.h>

#include <cerrno>
#include <cstddef>
#include <iterator>

namespace platform {
namespace {

// Returns 0 on success or the errno the ioctl left, so every caller can write "if (int error =
// Get(...)) return error;" and pass the errno on as its own result.
int Get(int fd, struct termios2& tio) {
  return ioctl(fd, TCGETS2, &tio) == 0 ? 0 : errno;
}

int Set(int fd, const struct termios2& tio) {
  return ioctl(fd, TCSETS2, &tio) == 0 ? 0 : errno;
}

// A fixed rate code as found under CBAUD, paired with its rate in baud, for OutputRate's lookup.
struct RateCode {
  tcflag_t code;
  uint32_t baud;
};

// The fixed rate codes, for a terminal whose c_ospeed was never filled in.
constexpr RateCode kRateCodes[] = {
    {B0, 0},           {B50, 50},         {B75, 75},
    {B110, 110},       {B134, 134},       {B150, 150},
    {B200, 200},       {B300, 300},       {B600, 600},
    {B1200, 1200},     {B1800, 1800},     {B2400, 2400},
    {B4800, 4800},     {B9600, 9600},     {B19200, 19200},
    {B38400, 38400},   {B57600, 57600},   {B115200, 115200},
    {B230400, 230400}, {B460800, 460800}, {B500000, 500000},
    {B576000, 576000}, {B921600, 921600}, {B1000000, 1000000},
};

// CS5..CS8 for byte sizes 5..8.
constexpr tcflag_t kSizeFlags[] = {CS5, CS6, CS7, CS8};

// By the DCB's parity: none, odd, even, mark, space.
constexpr tcflag_t kParityFlags[] = {
    0, PARENB | PARODD, PARENB, PARENB | PARODD | CMSPAR, PARENB | CMSPAR,
};

// Takes c_ospeed when the code is BOTHER or c_ospeed is nonzero; otherwise looks the fixed code
// up, so B9600 with c_ospeed 0 gives 9600. A code missing from the table falls through with
// c_ospeed, which is then 0.
uint32_t OutputRate(const struct termios2& tio) {
  const tcflag_t code = tio.c_cflag & CBAUD;
  if (code == BOTHER || tio.c_ospeed != 0) return tio.c_ospeed;
  for (const RateCode& row : kRateCodes) {
    if (row.code == code) return row.baud;
  }
  return tio.c_ospeed;
}

// Any rate, 28800 included, which has no fixed code, is stored as a number in c_ospeed under
// BOTHER; OutputRate reads it back through its first branch.
void PutRate(struct termios2& tio, uint32_t baud) {
  // BOTHER for output; input rate code 0 means "as output".
  tio.c_cflag &= ~(CBAUD | CIBAUD);
  tio.c_cflag |= BOTHER;
  tio.c_ispeed = baud;
  tio.c_ospeed = baud;
}

// Raw: no input translation, no output processing, no echo, no signals,
// no canonical lines.
void PutRaw(struct termios2& tio) {
  tio.c_iflag &= ~(IGNBRK | BRKINT | IGNPAR | PARMRK | INPCK | ISTRIP | INLCR |
                   IGNCR | ICRNL | IUCLC | IXON | IXANY | IXOFF | IMAXBEL);
  tio.c_oflag &= ~OPOST;
  tio.c_lflag &= ~(ISIG | ICANON | ECHO | ECHOE | ECHOK | ECHONL | NOFLSH |
                   TOSTOP | ECHOCTL | ECHOPRT | ECHOKE | IEXTEN);
}

// Only c_cc changes here, which is what lets SetReadTiming leave the rest of the line alone.
void PutTiming(struct termios2& tio, ReadTiming timing) {
  tio.c_cc[VMIN] = timing.minimum;
  tio.c_cc[VTIME] = timing.tenths;
}

}  // namespace

int SetTermios2(int fd, const LineSettings& settings, ReadTiming timing) {
  // Checked before the lookup below, so the index byteSize - 5 stays within 0..3; for example, 7
  // picks kSizeFlags[2], CS7.
  if (settings.byteSize < 5 || settings.byteSize > 8) return EINVAL;
  if (settings.parity >= std::size(kParityFlags)) return EINVAL;
  const tcflag_t size = kSizeFlags[settings.byteSize - 5];
  const tcflag_t parity = kParityFlags[settings.parity];
  // Stop bits 1 and 2 both become CSTOPB below. Every check comes before the terminal is read, so
  // an EINVAL leaves it unchanged.
  if (settings.stopBits > 2 || settings.baudRate == 0) return EINVAL;

  struct termios2 tio {};
  // Starts from the terminal's current termios, so the fields not set here, such as the other c_cc
  // entries, keep their values.
  if (int error = Get(fd, tio)) return error;

  PutRaw(tio);
  // Clears each flag that is set again below, so an earlier size, parity, stop bits or CTS flow
  // never survives; clearing HUPCL keeps the modem lines from being lowered on the last close.
  tio.c_cflag &= ~(CSIZE | PARENB | PARODD | CMSPAR | CSTOPB | CRTSCTS | HUPCL);
  // CLOCAL makes the line ignore the modem status lines, and CREAD turns the receiver on.
  tio.c_cflag |= size | parity | CLOCAL | CREAD;
  if (settings.stopBits != 0) tio.c_cflag |= CSTOPB;
  if (settings.outxCtsFlow) tio.c_cflag |= CRTSCTS;
  // PutRaw has already cleared INPCK, so it is turned on only when a parity bit exists to check;
  // with parity none (flags 0) it stays off.
  if (settings.parityCheck && parity != 0) tio.c_iflag |= INPCK;
  if (settings.outX) tio.c_iflag |= IXON;
  if (settings.inX) tio.c_iflag |= IXOFF;
  tio.c_cc[VSTART] = static_cast<cc_t>(settings.xonChar);
  tio.c_cc[VSTOP] = static_cast<cc_t>(settings.xoffChar);
  PutTiming(tio, timing);
  PutRate(tio, settings.baudRate);
  // A single TCSETS2 applies all of it at once.
  return Set(fd, tio);
}

// Keeps the rate, stop bits and flow flags as they were. The default ReadTiming (minimum 1, tenths
// 0) makes a read block until at least one character comes.
int SetRawLine(int fd) {
  struct termios2 tio {};
  if (int error = Get(fd, tio)) return error;
  PutRaw(tio);
  tio.c_cflag &= ~(CSIZE | PARENB);
  tio.c_cflag |= CS8;
  PutTiming(tio, ReadTiming());
  return Set(fd, tio);
}

int SetReadTiming(int fd, ReadTiming timing) {
  struct termios2 tio {};
  if (int error = Get(fd, tio)) return error;
  PutTiming(tio, timing);
  return Set(fd, tio);
}

int GetTermios2(int fd, LineSettings& settings) {
  struct termios2 tio {};
  if (int error = Get(fd, tio)) return error;
  settings.baudRate = OutputRate(tio);
  for (size_t i = 0; i < std::size(kSizeFlags); ++i) {
    if ((tio.c_cflag & CSIZE) == kSizeFlags[i]) {
      settings.byteSize = static_cast<uint8_t>(5 + i);
    }
  }
  settings.parity = 0;
  if (tio.c_cflag & PARENB) {
    const tcflag_t flags = tio.c_cflag & (PARENB | PARODD | CMSPAR);
    // With PARENB set, each of the four combinations of PARODD and CMSPAR matches one entry;
    // PARENB | PARODD, for example, gives 1 (odd).
    for (size_t i = 1; i < std::size(kParityFlags); ++i) {
      if (flags == kParityFlags[i]) settings.parity = static_cast<uint8_t>(i);
    }
  }
  // Two stop bits read back as 2, so a 1 given to SetTermios2 comes back as 2.
  settings.stopBits = (tio.c_cflag & CSTOPB) ? 2 : 0;
  settings.parityCheck = (tio.c_iflag & INPCK) != 0;
  settings.outX = (tio.c_iflag & IXON) != 0;
  settings.inX = (tio.c_iflag & IXOFF) != 0;
  settings.outxCtsFlow = (tio.c_cflag & CRTSCTS) != 0;
  settings.xonChar = static_cast<char>(tio.c_cc[VSTART]);
  settings.xoffChar = static_cast<char>(tio.c_cc[VSTOP]);
  return 0;
}

int GetLineRate(int fd, uint32_t& baud) {
  struct termios2 tio {};
  if (int error = Get(fd, tio)) return error;
  baud = OutputRate(tio);
  return 0;
}

int SetLineRate(int fd, uint32_t baud) {
  // A rate of 0 is refused before the terminal is read, as it is in SetTermios2.
  if (baud == 0) return EINVAL;
  struct termios2 tio {};
  if (int error = Get(fd, tio)) return error;
  PutRate(tio, baud);
  return Set(fd, tio);
}

}  // namespace platform
