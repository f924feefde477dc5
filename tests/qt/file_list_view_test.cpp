// The File List Browser's list shows what the user is pointed to: the row
// Find chose, and the top of a new listing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QListView>
#include <QScrollBar>
#include <QTemporaryDir>
#include <cstdio>
#include <fstream>
#include <string>

#include "filelist/browser.h"
#include "filelist/find_filter.h"
#include "filelist/listing.h"
#include "ui/qt/views.h"
#include "ui/windows/file_list_browser.h"
#include "ui/windows/windows.h"

namespace {

// Makes 300 one-byte files, numbered 000 to 299 after the prefix. The zero padding makes name
// order the same as number order, so "alpha250" comes far down a sorted list.
void fill(const QTemporaryDir& dir, const char* prefix) {
    for (int i = 0; i < 300; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "%s%03d", prefix, i);
        std::ofstream(dir.filePath(name).toStdString()) << "x";
    }
}

class FileListView : public ::testing::Test {
protected:
    void SetUp() override { g_windows = new Windows; }
    void TearDown() override {
        delete g_windows;
        g_windows = nullptr;
    }
};

TEST_F(FileListView, FindScrollsToItsRowAndANewListingStartsAtTheTop) {
    QTemporaryDir one, two;
    fill(one, "alpha");
    // As many files as in the first directory, so the second list is long enough to keep the old
    // scroll position; a value of 0 then comes from a reset, not from a shorter range.
    fill(two, "beta");
    FileListBrowser& w = W().file_list;
    w.show();
    int count = 0;
    ASSERT_EQ(plexa::relist(w, one.path().toStdString(), count), plexa::kListed);
    // The view lays out its rows while events run, so positions are read only afterwards.
    QApplication::processEvents();
    auto* list = qobject_cast<QListView*>(dynamic_cast<QObject*>(w.list.view)->parent());
    ASSERT_NE(list, nullptr);
    // True only for a row that is wholly visible.
    auto in_view = [list](int row) {
        QRect r = list->visualRect(list->model()->index(row, 0));
        return list->viewport()->rect().contains(r);
    };

    w.text.set("alpha250");
    plexa::FileManagerFindButton(w);
    QApplication::processEvents();
    int row = w.list.first_selected();
    // A row near the top would be in view without any scrolling.
    ASSERT_GT(row, 200);
    EXPECT_EQ(w.list.text(row), "alpha250");
    EXPECT_TRUE(in_view(row));
    // If the list had not scrolled here, the check for 0 below would prove nothing.
    ASSERT_GT(list->verticalScrollBar()->value(), 0);

    ASSERT_EQ(plexa::relist(w, two.path().toStdString(), count), plexa::kListed);
    QApplication::processEvents();
    EXPECT_EQ(list->verticalScrollBar()->value(), 0);
    EXPECT_TRUE(in_view(0));
}

}  // namespace
