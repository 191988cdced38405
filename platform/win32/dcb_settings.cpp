/*
 * Converts between a Win32 DCB and LineSettings field by field, and DcbKeeper holds the DCB last
 * read from the driver so that Set changes only the mapped fields. Set runs a Get itself when none
 * has been done. DTR and RTS map only to enabled or disabled, so a handshake mode reads back as on
 * and is written back as ENABLE.
 */
#include "platform/win32/dcb_settings.h"

namespace platform {

LineSettings LineSettingsFromDcb(const DCB& dcb) {
  LineSettings s;
  s.baudRate = dcb.BaudRate;
  s.byteSize = dcb.ByteSize;
  s.parity = dcb.Parity;
  s.stopBits = dcb.StopBits;
  s.binary = dcb.fBinary != 0;
  s.parityCheck = dcb.fParity != 0;
  s.outxCtsFlow = dcb.fOutxCtsFlow != 0;
  s.outxDsrFlow = dcb.fOutxDsrFlow != 0;
  s.dtrOn = dcb.fDtrControl != DTR_CONTROL_DISABLE;
  s.dsrSensitivity = dcb.fDsrSensitivity != 0;
  s.txContinueOnXoff = dcb.fTXContinueOnXoff != 0;
  s.outX = dcb.fOutX != 0;
  s.inX = dcb.fInX != 0;
  s.errorChar = dcb.fErrorChar != 0;
  s.nullStrip = dcb.fNull != 0;
  s.rtsOn = dcb.fRtsControl != RTS_CONTROL_DISABLE;
  s.abortOnError = dcb.fAbortOnError != 0;
  s.xonLim = dcb.XonLim;
  s.xoffLim = dcb.XoffLim;
  s.xonChar = dcb.XonChar;
  s.xoffChar = dcb.XoffChar;
  s.evtChar = dcb.EvtChar;
  return s;
}

void ApplyLineSettings(const LineSettings& s, DCB& dcb) {
  // DCBlength is filled in every time, as the communications calls require it.
  dcb.DCBlength = sizeof(DCB);
  dcb.BaudRate = s.baudRate;
  dcb.ByteSize = s.byteSize;
  dcb.Parity = s.parity;
  dcb.StopBits = s.stopBits;
  dcb.fBinary = s.binary;
  dcb.fParity = s.parityCheck;
  dcb.fOutxCtsFlow = s.outxCtsFlow;
  dcb.fOutxDsrFlow = s.outxDsrFlow;
  dcb.fDtrControl = s.dtrOn ? DTR_CONTROL_ENABLE : DTR_CONTROL_DISABLE;
  dcb.fDsrSensitivity = s.dsrSensitivity;
  dcb.fTXContinueOnXoff = s.txContinueOnXoff;
  dcb.fOutX = s.outX;
  dcb.fInX = s.inX;
  dcb.fErrorChar = s.errorChar;
  dcb.fNull = s.nullStrip;
  dcb.fRtsControl = s.rtsOn ? RTS_CONTROL_ENABLE : RTS_CONTROL_DISABLE;
  dcb.fAbortOnError = s.abortOnError;
  dcb.XonLim = s.xonLim;
  dcb.XoffLim = s.xoffLim;
  dcb.XonChar = s.xonChar;
  dcb.XoffChar = s.xoffChar;
  dcb.EvtChar = s.evtChar;
}

// The record is kept only on success; a failed GetCommState leaves the one from before.
uint32_t DcbKeeper::Get(HANDLE handle, LineSettings& settings) {
  DCB dcb{};
  dcb.DCBlength = sizeof(DCB);
  if (!GetCommState(handle, &dcb)) return GetLastError();
  dcb_ = dcb;
  haveDcb_ = true;
  settings = LineSettingsFromDcb(dcb);
  return kOk;
}

uint32_t DcbKeeper::Set(HANDLE handle, const LineSettings& settings) {
  if (!haveDcb_) {
    // Start from what the driver reports, so that ErrorChar, EofChar and
    // the reserved bits go back unchanged.
    LineSettings ignored;
    if (const uint32_t error = Get(handle, ignored)) return error;
  }
  ApplyLineSettings(settings, dcb_);
  // dcb_ already holds the new values even when SetCommState fails, so a later Set starts from
  // them and not from the driver's state.
  if (!SetCommState(handle, &dcb_)) return GetLastError();
  return kOk;
}

}  // namespace platform
