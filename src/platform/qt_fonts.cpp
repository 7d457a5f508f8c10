#include "platform/qt_fonts.h"

#include <QFont>
#include <QFontDatabase>
#include <QStringList>

namespace vorn::platform {
namespace {

struct Substitution {
  const char* family;      // UTF-8
  const char* replacements;  // comma-separated, best first
};

constexpr Substitution kSubstitutions[] = {
    {"ＭＳ ゴシック", "IPAGothic,IPAexGothic,Noto Sans CJK JP,VL Gothic,Monospace"},
    {"ＭＳ Ｐゴシック", "IPAPGothic,IPAGothic,Noto Sans CJK JP,Sans Serif"},
    {"ＭＳ 明朝", "IPAMincho,IPAexMincho,Noto Serif CJK JP,Serif"},
    {"Times New Roman", "Liberation Serif,DejaVu Serif,IPAMincho,Serif"},
};

}  // namespace

void InstallFontSubstitutions() {
  for (const Substitution& s : kSubstitutions) {
    const QString family = QString::fromUtf8(s.family);
    if (QFontDatabase::hasFamily(family)) continue;
    QStringList installed;
    for (const QString& r : QString::fromUtf8(s.replacements).split(QLatin1Char(','))) {
      if (QFontDatabase::hasFamily(r)) installed << r;
    }
    if (!installed.isEmpty()) QFont::insertSubstitutions(family, installed);
  }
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
