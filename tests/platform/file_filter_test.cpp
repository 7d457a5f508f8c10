/*
 * Checks the conversion of caption|pattern pairs to Qt's filter syntax: pairs are joined by ";;",
 * ";" becomes a space, "*.*" becomes "*", and a pattern already in the caption is not doubled.
 */
#include "platform/file_filter.h"

#include <gtest/gtest.h>

namespace vorn::platform {
namespace {

TEST(FileFilter, OldFiltersBecomeQtFilters) {
  EXPECT_EQ(ToQtFileFilter("テキスト (*.txt)|*.txt|すべて (*.*)|*.*"), "テキスト (*.txt);;すべて (*)");
  EXPECT_EQ(ToQtFileFilter("ログ|*.log;*.txt"), "ログ (*.log *.txt)");
  EXPECT_EQ(ToQtFileFilter("データ (*.dat)|*.dat"), "データ (*.dat)");
  EXPECT_EQ(ToQtFileFilter("|*.lst"), "*.lst");
  EXPECT_EQ(ToQtFileFilter(""), "");
  // A caption without a pattern is dropped.
  EXPECT_EQ(ToQtFileFilter("A|*.a|B"), "A (*.a)");
}

}  // namespace
}  // namespace vorn::platform
