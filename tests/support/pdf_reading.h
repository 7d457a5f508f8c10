// A printed PDF read back through poppler's pdftotext: the page count, the text of a page
// laid out, and the words of a page with their left edges.
#pragma once

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/test_support.h"

namespace vorn::testing {

struct PdfWord {
  double x = 0;  // left edge, points
  double y = 0;  // top edge, points
  std::string text;
};

inline std::string PdfText(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  return RunProgram("pdftotext", {"-layout", "-f", n, "-l", n, pdf.string(), "-"}).out;
}

inline int PdfPageCount(const std::filesystem::path& pdf) {
  const std::string info = RunProgram("pdfinfo", {pdf.string()}).out;
  std::smatch m;
  return std::regex_search(info, m, std::regex(R"(Pages:\s+(\d+))")) ? std::stoi(m[1]) : -1;
}

// The numbers printed first on each line of a page, in order.
inline std::vector<int> PdfLineNumbers(const std::filesystem::path& pdf, int page) {
  std::vector<int> numbers;
  const std::string text = PdfText(pdf, page);
  const std::regex first_number(R"((^|\n)\s*(\d+) )");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), first_number);
       it != std::sregex_iterator(); ++it) {
    numbers.push_back(std::stoi((*it)[2]));
  }
  return numbers;
}

inline std::vector<PdfWord> PdfWords(const std::filesystem::path& pdf, int page) {
  const std::string n = std::to_string(page);
  const std::string html =
      RunProgram("pdftotext", {"-bbox", "-f", n, "-l", n, pdf.string(), "-"}).out;
  std::vector<PdfWord> words;
  const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)"[^>]*>([^<]*)</word>)re");
  for (auto it = std::sregex_iterator(html.begin(), html.end(), word); it != std::sregex_iterator();
       ++it) {
    words.push_back({std::stod((*it)[1]), std::stod((*it)[2]), (*it)[3]});
  }
  return words;
}

// The words of the printed line that starts with the line number `number`.
inline std::vector<PdfWord> PdfLine(const std::filesystem::path& pdf, int page, int number) {
  const std::vector<PdfWord> words = PdfWords(pdf, page);
  std::vector<PdfWord> line;
  for (const PdfWord& w : words) {
    if (w.text == std::to_string(number) && line.empty()) {
      for (const PdfWord& same : words) {
        if (std::abs(same.y - w.y) < 0.5) line.push_back(same);
      }
    }
  }
  std::sort(line.begin(), line.end(), [](const PdfWord& a, const PdfWord& b) { return a.x < b.x; });
  return line;
}

}  // namespace vorn::testing
