/*
 * Puts two translators into the application: Qt's own Japanese catalogue and a small table for
 * texts it lacks. The table goes in last, and Qt asks the newest translator first.
 */
#include "platform/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

#include <string_view>

namespace vorn::platform {
namespace {

// Texts of Qt's file dialogs that its Japanese catalogue lacks (the type column names a
// folder through the icon provider, a context the catalogue does not have).
struct Missing {
  std::string_view context;
  std::string_view source;
  const char* japanese;
};
constexpr Missing kMissing[] = {
    {"QAbstractFileIconProvider", "Folder", "フォルダー"},
    {"QAbstractFileIconProvider", "Drive", "ドライブ"},
    {"QAbstractFileIconProvider", "File", "ファイル"},
    {"QAbstractFileIconProvider", "%1 File", "%1 ファイル"},
    {"QAbstractFileIconProvider", "Shortcut", "ショートカット"},
};

class MissingTexts final : public QTranslator {
 public:
  using QTranslator::QTranslator;
  // No catalogue is loaded into this object, so the base class would report it as empty.
  bool isEmpty() const override { return false; }
  QString translate(const char* context, const char* source, const char*, int) const override {
    if (!context || !source) return {};
    for (const Missing& m : kMissing) {
      if (m.context == context && m.source == source) return QString::fromUtf8(m.japanese);
    }
    // A null string means "not translated here", and Qt goes on to the next translator.
    return {};
  }
};

}  // namespace

bool InstallJapaneseTranslations() {
  // Runs once, on the first call, and a failure is kept too; the application object must therefore
  // exist before that call.
  static QTranslator* const translator = [] {
    auto* t = new QTranslator(QCoreApplication::instance());
    if (!t->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)) ||
        !QCoreApplication::installTranslator(t)) {
      delete t;
      return static_cast<QTranslator*>(nullptr);
    }
    QCoreApplication::installTranslator(new MissingTexts(QCoreApplication::instance()));
    return t;
  }();
  return translator != nullptr;
}

}  // namespace vorn::platform
