// GDI objects that the window owns: a bitmap and a font, deleted with
// their C++ object. A paint device context for one WM_PAINT.
#pragma once

#include <windows.h>

class CGdiObject {
 public:
  CGdiObject() = default;
  // The destructor deletes the held object, and copying is deleted so that no two wrappers delete
  // the same handle.
  ~CGdiObject() { DeleteObject(); }
  CGdiObject(const CGdiObject&) = delete;
  CGdiObject& operator=(const CGdiObject&) = delete;

  BOOL DeleteObject();

 protected:
  BOOL Attach(HGDIOBJ object);

  HGDIOBJ m_hObject = nullptr;
};

class CBitmap : public CGdiObject {
 public:
  BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel,
                    const void* bits) {
    // ::CreateBitmap gives a null handle on failure, and that handle goes to Attach.
    return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
  }
  LONG SetBitmapBits(DWORD count, const void* bits) const {
    return ::SetBitmapBits(static_cast<HBITMAP>(m_hObject), count, bits);
  }
  // Gives a null handle until a bitmap has been attached.
  operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
};

class CFont : public CGdiObject {
 public:
  BOOL Attach(HFONT font) { return CGdiObject::Attach(font); }
  operator HFONT() const { return static_cast<HFONT>(m_hObject); }
};

class CPaintDC {
 public:
  explicit CPaintDC(HWND hWnd) : m_hWnd(hWnd) {
    // BeginPaint belongs inside WM_PAINT handling only; the destructor's EndPaint pairs with it,
    // so the object must live exactly as long as the painting.
    m_hDC = ::BeginPaint(hWnd, &m_ps);
  }
  ~CPaintDC() { ::EndPaint(m_hWnd, &m_ps); }
  CPaintDC(const CPaintDC&) = delete;
  CPaintDC& operator=(const CPaintDC&) = delete;

  operator HDC() const { return m_hDC; }

 private:
  HWND m_hWnd;
  PAINTSTRUCT m_ps{};
  HDC m_hDC;
};
