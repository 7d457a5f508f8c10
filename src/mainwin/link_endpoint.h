// The program's side of the link: the answer to each request of another program, and the
// queue of delivered lines, parsed one at a time in the order they arrived.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "mainwin/link_items.h"
#include "mainwin/terminal_link.h"
#include "platform/link_protocol.h"
#include "text/cp932.h"

namespace vorn::mainwin {

class LinkEndpoint final : public SessionTerminal {
 public:
  // `parse` takes one delivered line with the encoding of its connection (OnTerminalLine);
  // it may let window events run, and so further deliveries arrive while it works.
  using Parse = std::function<void(std::string_view line, text::IncomingEncoding& encoding)>;
  // Sends a frame to a connection outside its replies; false when it is gone.
  using Push = std::function<bool(std::uint64_t connection, std::string_view body)>;
  LinkEndpoint(LinkItems& items, Parse parse, Push push = {});

  // A poke of frmMAIN!txtDDE is queued and answered at once; a request is answered with the
  // item's value; an attach to frmMAIN!txtDDE makes the connection the terminal (the one
  // attached before is told); anything else with an error reply.
  platform::link::Reply Answer(const platform::link::Request& request, std::uint64_t connection);
  // The connection is gone: the lines it delivered are still parsed.
  void Ended(std::uint64_t connection);

  // The attached session, typed into by the terminal commands.
  bool Attached() const override { return attached_ != 0; }
  bool Type(std::string_view utf8) override;

  // One line delivered on a connection: it becomes txtDDE and is parsed once every earlier
  // line has been.
  void Deliver(std::string line, std::uint64_t connection);

 private:
  // Once a line of a connection has settled its encoding, its later lines follow it.
  using Encoding = std::shared_ptr<text::IncomingEncoding>;
  struct Waiting {
    std::string line;
    Encoding encoding;
  };

  LinkItems& items_;
  Parse parse_;
  Push push_;
  std::uint64_t attached_ = 0;
  std::map<std::uint64_t, Encoding> encodings_;
  std::deque<Waiting> waiting_;
  bool parsing_ = false;
};

}  // namespace vorn::mainwin
