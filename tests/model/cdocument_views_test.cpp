// The document's views: who is told of a change, and views and documents
// that go away in either order.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "framework/cdocument.h"
#include "framework/cview.h"

namespace {

// Records each update's sender and hint in arrival order; the defaulted == lets tests compare
// whole lists.
class RecordingView : public CView {
 public:
  void OnUpdate(CView* sender, intptr_t hint, CObject*) override {
    updates.push_back({sender, hint});
  }
  struct Update {
    CView* sender;
    intptr_t hint;
    bool operator==(const Update&) const = default;
  };
  std::vector<Update> updates;
};

// UpdateAllViews tells every attached view except the sender, and a null sender excludes none.
// Adding b twice still gives it one update per call. RemoveView clears the view's document.
TEST(CDocumentViews, EveryViewButTheSenderIsTold) {
  CDocument doc;
  RecordingView a, b;
  doc.AddView(&a);
  doc.AddView(&b);
  doc.AddView(&b);  // once is enough
  doc.UpdateAllViews(nullptr, 7);
  doc.UpdateAllViews(&a, 8);
  EXPECT_EQ(a.updates, (std::vector<RecordingView::Update>{{nullptr, 7}}));
  EXPECT_EQ(b.updates,
            (std::vector<RecordingView::Update>{{nullptr, 7}, {&a, 8}}));
  EXPECT_EQ(a.GetDocument(), &doc);
  doc.RemoveView(&a);
  EXPECT_EQ(a.GetDocument(), nullptr);
  EXPECT_EQ(doc.GetViews(), std::vector<CView*>{&b});
}

// A destroyed view leaves its document's list, and a view added to a second document leaves the
// first. A destroyed document clears its views' document.
TEST(CDocumentViews, ViewsAndDocumentsLeaveEachOtherCleanly) {
  RecordingView kept;
  {
    CDocument first, second;
    {
      RecordingView gone;
      first.AddView(&gone);
    }
    EXPECT_TRUE(first.GetViews().empty());
    first.AddView(&kept);
    second.AddView(&kept);  // a view shows one document at a time
    EXPECT_TRUE(first.GetViews().empty());
    EXPECT_EQ(kept.GetDocument(), &second);
  }
  EXPECT_EQ(kept.GetDocument(), nullptr);
}

// The title is the path's last part after either '/' or '\'. OnNewDocument resets the title, the
// path and the modified flag.
TEST(CDocumentViews, NewDocumentIsEmptyUntitledAndUnmodified) {
  CDocument doc;
  doc.SetPathName("/data/site.cfg");
  EXPECT_EQ(doc.GetTitle(), "site.cfg");
  doc.SetPathName("C:\\Configs\\shop.cfg");
  EXPECT_EQ(doc.GetTitle(), "shop.cfg");
  doc.SetModifiedFlag();
  EXPECT_TRUE(doc.OnNewDocument());
  EXPECT_EQ(doc.GetTitle(), "Untitled");
  EXPECT_EQ(doc.GetPathName(), "");
  EXPECT_FALSE(doc.IsModified());
}

}  // namespace
