/*
 * Drives the settings dialog for registering captured lines through clicks and key presses on
 * controls found by object name, checking which controls are enabled, what OK stores and what
 * Cancel leaves alone. Most tests show the dialog without blocking; dialogs made in one test share
 * its settings and rules, so a second one shows what the first saved. The two help viewer tests
 * run the dialog with exec(), which returns only once it has closed, so their steps run from a
 * timer callback inside its event loop.
 */
#include "tools/capture_settings_dialog.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "platform/help_viewer_window.h"
#include "support/qt_window_checks.h"
#include "support/test_support.h"

namespace vorn::tools {
namespace {

// The dialogs are locals of the tests, so they are destroyed before the settings, rules and help
// log that they use.
class CaptureSettingsDialogTest : public ::testing::Test {
 protected:
  // Uses show() and not exec(), so control comes straight back to the test. Help requests only
  // record their context number.
  std::unique_ptr<CaptureSettingsDialog> Make(bool idpick_source = false) {
    auto d = std::make_unique<CaptureSettingsDialog>(settings, rules, idpick_source, 0,
                                                     [this](int c) { help.push_back(c); });
    d->show();
    return d;
  }
  // A gtest ASSERT returns without a value and so cannot be used in a function that returns a
  // pointer. EXPECT at least reports the missing control by name.
  template <typename T>
  static T* Get(QWidget& d, const QString& name) {
    T* w = d.findChild<T*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  // Builds the indexed object name, so "optGPSAVE" with 4 looks up "optGPSAVE(4)".
  static QRadioButton* Opt(QWidget& d, const char* name, int i) {
    return Get<QRadioButton>(d, QString("%1(%2)").arg(name).arg(i));
  }
  static QCheckBox* Chk(QWidget& d, int k) { return Get<QCheckBox>(d, QString("chkPRESAVE(%1)").arg(k)); }
  // Near the indicator: a stretched radio button or box only reacts on its own contents.
  static void Click(QAbstractButton* b) {
    QTest::mouseClick(b, Qt::LeftButton, {}, QPoint(6, b->height() / 2));
  }

  testing::TempDir dir;
  ledger::Settings settings{dir / "VORN_E.INI"};
  ledger::CaptureRules rules;
  std::vector<int> help;
};

TEST_F(CaptureSettingsDialogTest, CarriesEveryCaption) {
  auto d = Make();
  EXPECT_EQ(d->windowTitle(), QString::fromUtf8("Vornbook ～取込リスト登録設定～"));
  const std::vector<std::pair<QString, const char*>> texts = {
      {"optDATESAVE(0)", "現在日時"},
      {"optDATESAVE(1)", "取得したDATEデータ"},
      {"optDATESAVE(2)", "ﾌｧｲﾙのﾀｲﾑｽﾀﾝﾌﾟ"},
      {"optMEMOSAVE(0)", "何も登録しない"},
      {"optMEMOSAVE(1)", "取得した登録元の名称"},
      {"optGPSAVE(0)", "無印"},
      {"optGPSAVE(1)", "☆"},
      {"optGPSAVE(9)", "▲"},
      {"optPRESAVE(0)", "無視する"},
      {"optPRESAVE(1)", "上書きする"},
      {"optHANOVER(0)", "普通に上書きする"},
      {"optHANOVER(1)", "詳細データへの移行ﾓｰﾄﾞ(詳しくはﾍﾙﾌﾟ参照)"},
      {"optDATEOPT(0)", "全て上書きする"},
      {"optDATEOPT(1)", "登録年月日より古かったら、上書きする"},
      {"optPREMEMO(0)", "全て上書きする"},
      {"optPREMEMO(1)", "メモデータが未登録の場合のみ、登録する"},
      {"chkPRESAVE(0)", "ハンドルデータ"},
      {"chkPRESAVE(1)", "DATEデータ"},
      {"chkPRESAVE(2)", "メモデータ"},
      {"chkPRESAVE(3)", "グループデータ"},
      {"chkPRESAVEOK", "上書きするか否か、その都度、問い合わせをする"},
      {"chkIPOPT", "ﾒﾓを詳細ﾃﾞｰﾀに書き出す"},
      {"cmdCOLISTSAVE(0)", "OK"},
      {"cmdCOLISTSAVE(1)", "ｷｬﾝｾﾙ"},
  };
  for (const auto& [name, caption] : texts) {
    // Radio buttons, check boxes and push buttons all derive from QAbstractButton, so one lookup
    // type serves the whole table.
    EXPECT_EQ(Get<QAbstractButton>(*d, name)->text(), QString::fromUtf8(caption)) << name.toStdString();
  }
  const std::vector<std::pair<QString, const char*>> frames = {
      {"fraCOLISTSAVE1", "DATEデータ"},
      {"fraCOLISTSAVE2", "メモデータ"},
      {"fraCOLISTSAVE3", "ｸﾞﾙｰﾌﾟﾃﾞｰﾀ"},
      {"fraCOLISTSAVE4", "登録されているデータとの兼ね合い"},
      {"Frame3D1", "IDPICKﾌｧｲﾙ ｵﾌﾟｼｮﾝ"},
  };
  for (const auto& [name, caption] : frames) {
    EXPECT_EQ(Get<QGroupBox>(*d, name)->title(), QString::fromUtf8(caption)) << name.toStdString();
  }
  EXPECT_EQ(Get<QLabel>(*d, "labPRESAVE(1)")->text(),
            QString::fromUtf8("注）ハンドルのないデータは登録の対象になりません。"));
}

TEST_F(CaptureSettingsDialogTest, TabFollowsTheLayout) {
  auto d = Make();
  // Down the left column, then the right, then the buttons; the disabled controls are passed.
  testing::ExpectTabOrder(*d, {"optDATESAVE(0)", "optMEMOSAVE(0)", "optGPSAVE(0)", "optPRESAVE(0)",
                               "optDATEOPT(0)", "cmdCOLISTSAVE(0)", "cmdCOLISTSAVE(1)",
                               "cmdCOLISTSAVE(2)"});
  // Tab into a group lands on its checked option.
  Opt(*d, "optMEMOSAVE", 1)->click();
  Opt(*d, "optDATESAVE", 0)->setFocus(Qt::TabFocusReason);
  // The key is sent to whichever widget holds the focus, so the setFocus call before it decides
  // where the Tab starts.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
  EXPECT_EQ(testing::FocusName(), "optMEMOSAVE(1)");
}

TEST_F(CaptureSettingsDialogTest, OpensWithTheDefaults) {
  auto d = Make();
  EXPECT_TRUE(Opt(*d, "optDATESAVE", 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optMEMOSAVE", 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optGPSAVE", 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optPRESAVE", 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optHANOVER", 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optDATEOPT", 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optPREMEMO", 0)->isChecked());
  for (int k = 0; k < 4; ++k) {
    EXPECT_FALSE(Chk(*d, k)->isChecked());
    // The boxes depend on optPRESAVE, which opens on option 0; choosing option 1 is what lets them
    // be enabled.
    EXPECT_FALSE(Chk(*d, k)->isEnabled());
  }
  EXPECT_FALSE(Get<QCheckBox>(*d, "chkPRESAVEOK")->isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*d, "chkPRESAVEOK")->isEnabled());
  EXPECT_FALSE(Get<QCheckBox>(*d, "chkIPOPT")->isChecked());
  // Stays disabled because Make was called without an ID PICK source; the cancel test passes true
  // and finds it enabled.
  EXPECT_FALSE(Get<QCheckBox>(*d, "chkIPOPT")->isEnabled());
  EXPECT_FALSE(Opt(*d, "optHANOVER", 1)->isEnabled());
}

TEST_F(CaptureSettingsDialogTest, ClicksFollowTheDependentRulesAndOkSaves) {
  auto d = Make();
  // The clicks must come in this order, since a disabled control ignores them: optPRESAVE(1)
  // enables box 0, and ticking box 0 enables optHANOVER(1).
  Click(Opt(*d, "optPRESAVE", 1));
  EXPECT_TRUE(Chk(*d, 0)->isEnabled());
  // Choosing to overwrite does not enable every box: this one stays off here, with optMEMOSAVE
  // still on its default option 0.
  EXPECT_FALSE(Chk(*d, 2)->isEnabled());
  EXPECT_TRUE(Get<QCheckBox>(*d, "chkPRESAVEOK")->isEnabled());
  Click(Chk(*d, 0));
  EXPECT_TRUE(Chk(*d, 0)->isChecked());
  EXPECT_TRUE(Opt(*d, "optHANOVER", 1)->isEnabled());
  Click(Opt(*d, "optHANOVER", 1));
  Click(Opt(*d, "optGPSAVE", 4));
  EXPECT_TRUE(Opt(*d, "optGPSAVE", 4)->isChecked());
  EXPECT_FALSE(Opt(*d, "optGPSAVE", 0)->isChecked());
  Click(Opt(*d, "optGPSAVE", 4));  // a second click keeps the choice
  EXPECT_TRUE(Opt(*d, "optGPSAVE", 4)->isChecked());
  Click(Get<QPushButton>(*d, "cmdCOLISTSAVE(0)"));
  EXPECT_EQ(d->result(), QDialog::Accepted);
  // The fallback 9 matches none of the expected values, so a key that was never written fails the
  // check. Option 1 of optPRESAVE and of optHANOVER is stored as 0, a ticked box as -1, and the
  // group as its index, here 4.
  EXPECT_EQ(settings.read_setting_int("System", "LogListOverWrite", 9), 0);
  EXPECT_EQ(settings.read_setting_int("System", "LogListHandle", 9), -1);
  EXPECT_EQ(settings.read_setting_int("System", "LogListHanOpt", 9), 0);
  EXPECT_EQ(settings.read_setting_int("System", "LogListGpNo", 9), 4);
  EXPECT_EQ(rules.LogListOverWrite, 0);
  EXPECT_EQ(rules.LogListGpNo, 4);

  // Built from the same settings and rules, so it must open with the choices just saved.
  auto again = Make();
  EXPECT_TRUE(Opt(*again, "optPRESAVE", 1)->isChecked());
  EXPECT_TRUE(Chk(*again, 0)->isChecked());
  EXPECT_TRUE(Opt(*again, "optHANOVER", 1)->isChecked());
  EXPECT_TRUE(Opt(*again, "optGPSAVE", 4)->isChecked());
}

TEST_F(CaptureSettingsDialogTest, IgnoreClearsTheBoxes) {
  // Sets up the stored form of a dialog with overwriting chosen and boxes ticked: 0 selects
  // optPRESAVE(1) and -1 ticks a box.
  rules.LogListOverWrite = 0;
  rules.LogListHandle = rules.LogListGp = rules.LogListInfo = -1;
  auto d = Make();
  EXPECT_TRUE(Chk(*d, 0)->isChecked());
  EXPECT_TRUE(Get<QCheckBox>(*d, "chkPRESAVEOK")->isChecked());
  // Going back to option 0 must untick the boxes as well as disable them, or a hidden choice would
  // remain behind the greyed controls.
  Click(Opt(*d, "optPRESAVE", 0));
  EXPECT_FALSE(Chk(*d, 0)->isChecked());
  EXPECT_FALSE(Chk(*d, 3)->isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*d, "chkPRESAVEOK")->isChecked());
  EXPECT_FALSE(Get<QCheckBox>(*d, "chkPRESAVEOK")->isEnabled());
}

TEST_F(CaptureSettingsDialogTest, HelpFromTheOpenDialogIsInFrontAndTakesInput) {
  testing::WriteBytes(dir / "help" / "index.html", "<html><body>目次</body></html>");
  testing::WriteBytes(dir / "help" / "context-70000.html", "<html><body>取込リスト</body></html>");
  platform::QtHelp viewer_help(QString::fromStdString((dir / "help").string()));
  CaptureSettingsDialog d(settings, rules, false, 0, [&](int c) { viewer_help.ShowContext(c); });
  QWidget* active = nullptr;
  QString page_after_click;
  bool dialog_open = false;
  // Queued before exec() and run by the dialog's own event loop, so the steps happen while the
  // dialog is modal.
  QTimer::singleShot(0, [&] {
    Click(Get<QPushButton>(d, "cmdCOLISTSAVE(2)"));
    platform::HelpViewerWindow* viewer = viewer_help.viewer();
    ASSERT_NE(viewer, nullptr);
    // Lets pending window events run, so that the viewer can become active before the active
    // window is read.
    QCoreApplication::processEvents();
    active = QApplication::activeWindow();
    auto* contents = viewer->findChild<QPushButton*>("helpContents");
    // Through the window system, where a window blocked by the modal dialog loses the click.
    QTest::mouseClick(viewer->windowHandle(), Qt::LeftButton, {},
                      contents->mapTo(viewer, contents->rect().center()));
    // Help opened on the page for context 70000, so reading index.html here means that the click
    // on the contents button got through.
    page_after_click = viewer->CurrentPage();
    // Has to be read before reject() hides the dialog; the check itself comes after exec() has
    // returned.
    dialog_open = d.isVisible();
    d.reject();
  });
  d.exec();
  EXPECT_EQ(active, viewer_help.viewer());
  EXPECT_EQ(page_after_click, QStringLiteral("index.html"));
  EXPECT_TRUE(dialog_open);

  // Once the dialog has closed the viewer stands on its own.
  viewer_help.ShowContext(70000);
  // A viewer still tied to the closed dialog would have a transient parent here.
  EXPECT_EQ(viewer_help.viewer()->windowHandle()->transientParent(), nullptr);
}

TEST_F(CaptureSettingsDialogTest, HelpFromATopmostDialogSharesItsBandUntilItCloses) {
  testing::WriteBytes(dir / "help" / "context-70000.html", "<html><body>取込リスト</body></html>");
  platform::QtHelp viewer_help(QString::fromStdString((dir / "help").string()));
  // The 1 makes this dialog topmost, where the other tests pass 0. A viewer without the same hint
  // could end up behind it.
  CaptureSettingsDialog d(settings, rules, false, 1, [&](int c) { viewer_help.ShowContext(c); });
  bool topmost_while_open = false;
  QTimer::singleShot(0, [&] {
    Click(Get<QPushButton>(d, "cmdCOLISTSAVE(2)"));
    topmost_while_open = viewer_help.viewer()->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    d.reject();
  });
  d.exec();
  EXPECT_TRUE(topmost_while_open);

  // Showing help again after the dialog has closed must drop the hint, or the viewer would stay
  // above other windows for good.
  viewer_help.ShowContext(70000);
  EXPECT_FALSE(viewer_help.viewer()->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
}

TEST_F(CaptureSettingsDialogTest, CancelWritesNothingAndHelpOpensItsPage) {
  auto d = Make(true);
  EXPECT_TRUE(Get<QCheckBox>(*d, "chkIPOPT")->isEnabled());
  Click(Get<QCheckBox>(*d, "chkIPOPT"));
  Click(Get<QPushButton>(*d, "cmdCOLISTSAVE(2)"));
  // The help button only reports its context number; the dialog stays open for the Cancel click
  // that follows.
  EXPECT_EQ(help, std::vector<int>{70000});
  Click(Get<QPushButton>(*d, "cmdCOLISTSAVE(1)"));
  EXPECT_EQ(d->result(), QDialog::Rejected);
  // Nothing in this test creates the file beforehand, so its absence shows that Cancel wrote no
  // settings. The ticked box must not reach the shared rules either.
  EXPECT_FALSE(std::filesystem::exists(dir / "VORN_E.INI"));
  EXPECT_EQ(rules.LogListIdpickOpt, 0);
}

}  // namespace
}  // namespace vorn::tools
