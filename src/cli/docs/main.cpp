// vornbook-docs: writes the manual page and the bash completion of vornbook-cli from its usage
// table, so that neither can drift from --help. Run by the build, not installed.
//   vornbook-docs man TEMPLATE OUTPUT
//   vornbook-docs completion OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "cli/docs/bash_completion.h"
#include "cli/docs/man_page.h"

namespace {

bool WriteFile(const std::string& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  if (!out) std::cerr << "vornbook-docs: " << path << ": cannot be written\n";
  return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
  const std::string what = argc > 1 ? argv[1] : "";
  if (what == "completion" && argc == 3) {
    return WriteFile(argv[2], vorn::cli::docs::RenderBashCompletion()) ? 0 : 1;
  }
  if (what == "man" && argc == 4) {
    const std::filesystem::path templ = argv[2];
    std::ifstream in(templ);
    if (!in) {
      std::cerr << "vornbook-docs: " << templ.string() << ": cannot be read\n";
      return 1;
    }
    std::string error;
    const std::string page = vorn::cli::docs::RenderManPage(
        std::string(std::istreambuf_iterator<char>(in), {}), templ.parent_path(), error);
    if (!error.empty()) {
      std::cerr << "vornbook-docs: " << error << '\n';
      return 1;
    }
    return WriteFile(argv[3], page) ? 0 : 1;
  }
  std::cerr << "usage: vornbook-docs man TEMPLATE OUTPUT\n"
               "       vornbook-docs completion OUTPUT\n";
  return 2;
}
