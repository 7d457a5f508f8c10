#include "platform/qt_fonts.h"

#include <fontconfig/fontconfig.h>

#include <QFontDatabase>
#include <QFontInfo>
#include <QStringList>

#include <memory>

namespace vorn::platform {
namespace {

struct StandIn {
  const char* family;        // UTF-8, as the settings and the windows name it
  const char* replacements;  // comma-separated, best first
};

// The IPA fonts have the metrics of the Windows fonts they stand in for: half-width glyphs
// of the gothic and mincho faces are exactly half as wide as full-width ones.
constexpr const char* kGothic = "IPAGothic,IPAexGothic,Noto Sans Mono CJK JP,VL Gothic,Monospace";
constexpr const char* kPGothic = "IPAPGothic,IPAGothic,Noto Sans CJK JP,Sans Serif";
constexpr const char* kMincho = "IPAMincho,IPAexMincho,Noto Serif CJK JP,Serif";
constexpr const char* kPMincho = "IPAPMincho,IPAMincho,Noto Serif CJK JP,Serif";

constexpr StandIn kStandIns[] = {
    {"ＭＳ ゴシック", kGothic},   {"MS Gothic", kGothic},
    {"ＭＳ Ｐゴシック", kPGothic}, {"MS PGothic", kPGothic},
    {"ＭＳ 明朝", kMincho},       {"MS Mincho", kMincho},
    {"ＭＳ Ｐ明朝", kPMincho},     {"MS PMincho", kPMincho},
    {"System", kGothic},
    {"Times New Roman", "Liberation Serif,DejaVu Serif,IPAMincho,Serif"},
};

const char* FixedColumnFamily() { return kStandIns[0].family; }

// The name under which the font database lists the family (as the font dialog shows it),
// if it lists it under any of its names. hasFamily would also take a name it does not list.
QString ListedName(const QString& family) {
  const QStringList listed = QFontDatabase::families();
  for (const QString& name : FamilyNames(family)) {
    for (const QString& entry : listed) {
      if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
  }
  return {};
}

QStringList InstalledReplacements(const StandIn& s) {
  QStringList installed;
  for (const QString& r : QString::fromUtf8(s.replacements).split(QLatin1Char(','))) {
    if (const QString listed = ListedName(r); !listed.isEmpty()) installed << listed;
  }
  return installed;
}

const StandIn* StandInOf(const QString& family) {
  for (const StandIn& s : kStandIns) {
    if (family.compare(QString::fromUtf8(s.family), Qt::CaseInsensitive) == 0) return &s;
  }
  return nullptr;
}

}  // namespace

QStringList FamilyNames(const QString& family) {
  QStringList names{family};
  const QByteArray utf8 = family.toUtf8();
  const std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
      FcPatternBuild(nullptr, FC_FAMILY, FcTypeString, utf8.constData(), nullptr), FcPatternDestroy);
  const std::unique_ptr<FcObjectSet, decltype(&FcObjectSetDestroy)> wanted(
      FcObjectSetBuild(FC_FAMILY, nullptr), FcObjectSetDestroy);
  if (!pattern || !wanted) return names;
  const std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
      FcFontList(nullptr, pattern.get(), wanted.get()), FcFontSetDestroy);
  if (!fonts) return names;
  for (int f = 0; f < fonts->nfont; ++f) {
    FcChar8* name = nullptr;
    for (int k = 0; FcPatternGetString(fonts->fonts[f], FC_FAMILY, k, &name) == FcResultMatch; ++k) {
      const QString known = QString::fromUtf8(reinterpret_cast<const char*>(name));
      if (!names.contains(known)) names << known;
    }
  }
  return names;
}

void InstallFontSubstitutions() {
  for (const StandIn& s : kStandIns) {
    const QString family = QString::fromUtf8(s.family);
    if (QFontDatabase::hasFamily(family)) continue;
    const QStringList installed = InstalledReplacements(s);
    if (!installed.isEmpty()) QFont::insertSubstitutions(family, installed);
  }
}

QString InstalledFamily(const QString& family) {
  if (const QString listed = ListedName(family); !listed.isEmpty()) return listed;
  if (const StandIn* s = StandInOf(family)) {
    const QStringList installed = InstalledReplacements(*s);
    if (!installed.isEmpty()) return installed.front();
  }
  return QFontInfo(QFont(family)).family();
}

QFont FixedColumnFont(double point_size) {
  QFont font(InstalledFamily(QString::fromUtf8(FixedColumnFamily())));
  font.setStyleHint(QFont::TypeWriter);
  font.setFixedPitch(true);
  font.setKerning(false);
  // Hinting would round the half-width advance on its own (6.5 px to 7 px) and let the
  // full-width one drift from twice it.
  font.setHintingPreference(QFont::PreferNoHinting);
  font.setPointSizeF(ApplicableFontSize(point_size));
  return font;
}

double ApplicableFontSize(double points) {
  constexpr double kFallback = 16;
  constexpr double kLargest = 1638;  // the largest size QFont takes
  return points >= 1 && points <= kLargest ? points : kFallback;
}

QFont ToQFont(const FontChoice& font) {
  QFont qfont(QString::fromStdString(font.family));
  qfont.setPointSizeF(ApplicableFontSize(font.point_size));
  qfont.setBold(font.bold);
  qfont.setItalic(font.italic);
  qfont.setUnderline(font.underline);
  qfont.setStrikeOut(font.strikeout);
  return qfont;
}

}  // namespace vorn::platform
