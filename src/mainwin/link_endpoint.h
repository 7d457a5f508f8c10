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
#include "platform/link_protocol.h"
#include "text/cp932.h"

namespace vorn::mainwin {

class LinkEndpoint {
 public:
  // `parse` takes one delivered line with the encoding of its connection (OnTerminalLine);
  // it may let window events run, and so further deliveries arrive while it works.
  using Parse = std::function<void(std::string_view line, text::IncomingEncoding& encoding)>;
  LinkEndpoint(LinkItems& items, Parse parse);

  // A poke of frmMAIN!txtDDE is queued and answered at once; a request is answered with the
  // item's value; anything else with an error reply.
  platform::link::Reply Answer(const platform::link::Request& request, std::uint64_t connection);
  // The connection is gone: the lines it delivered are still parsed.
  void Ended(std::uint64_t connection);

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
  std::map<std::uint64_t, Encoding> encodings_;
  std::deque<Waiting> waiting_;
  bool parsing_ = false;
};

}  // namespace vorn::mainwin
