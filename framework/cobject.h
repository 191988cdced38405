// CObject: the root of the framework's classes. It carries the framework's
// virtual operations in their usual order; none of them does anything here
// but the destructor, and classes override what they need.
#pragma once

class CArchive;
class CDumpContext;

struct CRuntimeClass {
  const char* m_lpszClassName;
};

class CObject {
 public:
  virtual const CRuntimeClass* GetRuntimeClass() const {
    static const CRuntimeClass runtimeClass{"CObject"};
    return &runtimeClass;
  }
  virtual ~CObject() = default;
  virtual void Serialize(CArchive&) {}
  // Nothing calls these two; they stay because the link and the document
  // keep the root class's virtual operations in this order.
  virtual void AssertValid() const {}
  virtual void Dump(CDumpContext&) const {}

 protected:
  CObject() = default;
  CObject(const CObject&) = default;
  CObject& operator=(const CObject&) = default;
};
