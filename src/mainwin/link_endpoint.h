// The program's side of the link: the answer to each request of another program, and the
// queue of delivered lines, parsed one at a time in the order they arrived.
#pragma once

#include <deque>
#include <functional>
#include <string>
#include <string_view>

#include "mainwin/link_items.h"
#include "platform/link_protocol.h"

namespace vorn::mainwin {

class LinkEndpoint {
 public:
  // `parse` takes one delivered line (OnTerminalLine); it may let window events run, and so
  // further deliveries arrive while it works.
  LinkEndpoint(LinkItems& items, std::function<void(std::string_view)> parse);

  // A poke of frmMAIN!txtDDE is queued and answered at once; a request is answered with the
  // item's value; anything else with an error reply.
  platform::link::Reply Answer(const platform::link::Request& request);

  // One delivered line: it becomes txtDDE and is parsed once every earlier line has been.
  void Deliver(std::string line);

 private:
  LinkItems& items_;
  std::function<void(std::string_view)> parse_;
  std::deque<std::string> waiting_;
  bool parsing_ = false;
};

}  // namespace vorn::mainwin
