/*
 * Checks that of two access keys in a caption the "&" before the kana is dropped and the Latin one
 * stays.
 */
#include "platform/menu_caption.h"

#include <gtest/gtest.h>

namespace vorn::platform {
namespace {

TEST(MenuCaption, KeepsOnlyTheLatinAccessKey) {
  EXPECT_EQ(QtMenuCaption("ﾌｧｲﾙ(&F&ﾊ)"), "ﾌｧｲﾙ(&Fﾊ)");
  EXPECT_EQ(QtMenuCaption("詳細データ編集(&E&ｲ)..."), "詳細データ編集(&Eｲ)...");
  EXPECT_EQ(QtMenuCaption("保存(&S&ﾄ)"), "保存(&Sﾄ)");
  EXPECT_EQ(QtMenuCaption("ID"), "ID");
}

}  // namespace
}  // namespace vorn::platform
