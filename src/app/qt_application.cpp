/*
 * Builds the windows, command objects and link server over one shared state_ and joins them with
 * callbacks, so that the parts reach each other through host structs and hooks. Construction makes
 * and wires everything; Start() then loads the main window, shows it and opens the link socket. A
 * line from the terminal enters through endpoint_ and goes to the capture parser with the models
 * of both lists, while link requests are answered from link_items_. The lambdas hold `this` and
 * look members up when they run, which lets hosts be built before the windows they name exist.
 */
#include "app/qt_application.h"

#include "capture/capture_parser.h"
#include "lists/color_dialog.h"
#include "lists/data_file_dialog.h"
#include "lists/detail_window.h"
#include "lists/memo_search_dialog.h"
#include "mainwin/command_wiring.h"
#include "mainwin/handle_copy_state.h"
#include "mainwin/plus_word_dialog.h"
#include "platform/qt_window_geometry.h"
#include "text/cp932.h"
#include "tools/capture_file_command.h"
#include "tools/date_edit_dialog.h"
#include "tools/print_dialog.h"
#include "tools/progress_meter_window.h"
#include "tools/text_export_dialog.h"

namespace vorn::app {

// Answered from the shared flag, without touching the window. The other methods of this link
// dereference capture_list_, which is null until the constructor body has made it.
bool Application::CaptureListLink::IsOpen() const { return app_.state_.flags.CaptureListOpen; }

bool Application::CaptureListLink::ShowsIdPickList() const {
  return app_.capture_list_->ShowsIdPickList();
}

std::optional<int> Application::CaptureListLink::SelectedRow() const {
  return app_.capture_list_->SelectedLine();
}

void Application::CaptureListLink::ClearMark(int row) { app_.capture_list_->ClearMark(row); }

// The initializers run in member order, so several take things that do not exist yet: records_
// gets capture_link_ in place of the list window, terminal_ gets just the address of endpoint_,
// and endpoint_ gets a lambda that names link_server_. None of these may be used before
// construction ends. Platform is copied, but its fields are references, so the caller's prompter,
// clock and the rest must outlive the application.
Application::Application(const std::filesystem::path& program_dir, Platform platform,
                         mainwin::MainWindowSetup setup)
    : platform_(platform),
      state_(program_dir, platform.clock),
      window_(state_, platform.prompter, platform.ui, platform.help, std::move(setup)),
      records_(window_, capture_link_, state_, platform.prompter, platform.ui, Dialogs()),
      fields_(window_, records_, state_, platform.prompter, platform.clipboard),
      companions_(window_, state_.flags),
      terminal_(window_, state_, platform.desktop, platform.prompter, platform.ui,
                TerminalLinkHostOf(), &endpoint_),
      endpoint_(
          link_items_,
          [this](std::string_view line, text::IncomingEncoding& encoding) { OnTerminalLine(line, encoding); },
          [this](std::uint64_t connection, std::string_view body) { return link_server_.Push(connection, body); }),
      link_server_(
          [this](const platform::link::Request& r, std::uint64_t connection) {
            return endpoint_.Answer(r, connection);
          },
          [this](std::uint64_t connection) { endpoint_.Ended(connection); }) {
  state_.WarnOfSettingsFailures(platform.prompter);
  capture_list_ = std::make_unique<tools::CaptureListWindow>(state_, platform.prompter, platform.ui,
                                                             CaptureListHostOf());
  companions_.Register(tools::Companion::CaptureList, *capture_list_);
  data_list_ = std::make_unique<lists::DataListWindow>(
      lists::DataListEnv{state_, platform.prompter, platform.ui, platform.clipboard, platform.desktop, &endpoint_},
      DataListHostOf());
  companions_.Register(tools::Companion::DataList, *data_list_);
  online_list_ = std::make_unique<tools::OnlineListWindow>(state_, platform.prompter,
                                                           OnlineListHostOf());
  companions_.Register(tools::Companion::OnlineList, *online_list_);
  ServeMainItems();
  // Comes after the three windows are made, because WireCommands() dereferences capture_list_ at
  // once.
  WireCommands();
  // What another process changed shows in the list as soon as it is read in.
  state_.ledger.OnReloaded([this] {
    // A hidden list is not refreshed by a reload.
    if (data_list_->isVisible()) data_list_->rules().FollowLedger();
  });
  // Made after the reload handler is set, so a change the follower brings in finds the handler in
  // place.
  follower_ = std::make_unique<mainwin::LedgerFollower>(state_.ledger);
}

// Members are destroyed in reverse order of declaration: link_server_ goes while endpoint_, which
// its callbacks call, still exists, and follower_ goes before data_list_, which the reload handler
// reads. Keep this in mind when reordering the fields.
Application::~Application() = default;

bool Application::Start() {
  if (!window_.StartUp()) return false;
  window_.show();
  // Failure here warns but does not stop the program: Start() still returns true.
  OpenLinkEndpoint();
  return true;
}

void Application::OpenLinkEndpoint() {
  std::string error;
  const auto socket = platform::link::SocketPath(state_.program_dir, error);
  // Without a socket path Listen() is not tried, so `error` still holds what SocketPath() left in
  // it.
  if (!socket || !link_server_.Listen(*socket, error)) {
    platform_.prompter.Warn("連動の受付を開始できません。\n" + error);
  }
}

// Each item is served as a function rather than a stored text, so a call returns what the window
// or state_.list holds at that moment.
void Application::ServeMainItems() {
  using mainwin::kMainTopic;
  link_items_.Serve(kMainTopic, mainwin::kIdItem, [this] { return window_.IdText(); });
  link_items_.Serve(kMainTopic, mainwin::kHandleItem, [this] { return window_.HandleText(); });
  link_items_.Serve(kMainTopic, mainwin::kMemoItem, [this] { return window_.MemoText(); });
  link_items_.Serve(mainwin::kDataListTopic, mainwin::kDataListItem,
                    [this] { return state_.list.DataListText; });
}

void Application::OnTerminalLine(std::string_view line, text::IncomingEncoding& encoding) {
  // The context is built anew for each line and dies with the call. What must last from one line
  // to the next, such as a pending bulletin handle, therefore belongs in state_.capture, not here.
  capture::CaptureContext ctx{state_.capture,         state_.ledger,       state_.options,
                              state_.settings,        platform_.prompter,  platform_.ui,
                              state_.clock,           capture_list_->model(),
                              online_list_->model(),  state_.flags.OnlineListOpen,
                              [this] { online_list_->ShowOptionChecks(); }};
  capture::OnTerminalLine(ctx, line, encoding);
}

std::function<void(int)> Application::HelpAt() {
  return [this](int context) { window_.ShowHelpContext(context); };
}

// Called while records_ is being initialized, so it may do no more than capture `this`. Each
// dialog lives on the stack of its lambda and is run to its end there, which keeps the request
// references valid throughout and destroys the dialog before its parent window_.
mainwin::RecordDialogs Application::Dialogs() {
  mainwin::RecordDialogs dialogs;
  dialogs.open_memo_search = [this] {
    lists::MemoSearchDialog dialog(state_, platform_.prompter, &window_);
    dialog.exec();
  };
  dialogs.open_date_dialog = [this](const mainwin::DateDialogRequest& request) {
    tools::DateEditDialog dialog(state_, platform_.prompter, request.shown_date, request.id,
                                 [this](const std::string& date) { window_.SetDateLabel(date); },
                                 &window_);
    dialog.exec();
  };
  dialogs.open_detail_window = [this](const mainwin::DetailWindowRequest& request) {
    lists::DetailWindow dialog(state_, platform_.prompter, platform_.clipboard, request.id,
                               request.handle, &window_);
    dialog.Run();
  };
  return dialogs;
}

tools::CapturedLineHost Application::CapturedLineHostOf(mainwin::LookUpSource source) {
  tools::CapturedLineHost host;
  // `source` is captured by value because the parameter is gone when the hand-over happens; it
  // tells records_ which of the two lists the line came from.
  host.hand_over = [this, source](const std::string& id, const std::string& handle) {
    records_.HandOver(source, id, handle);
  };
  host.set_main_handle = [this](const std::string& handle) { window_.SetHandleText(handle); };
  host.handle_copy_allowed = [this] { return HandleCopyStateActive(window_); };
  return host;
}

tools::CaptureListHost Application::CaptureListHostOf() {
  tools::CaptureListHost host;
  host.lines = CapturedLineHostOf(mainwin::LookUpSource::CaptureList);
  host.show_help = HelpAt();
  // Each call makes a new meter, and the caller owns it.
  host.make_meter = [this]() -> std::unique_ptr<tools::ProgressMeter> {
    return std::make_unique<tools::ProgressMeterWindow>(state_, &window_);
  };
  return host;
}

tools::OnlineListHost Application::OnlineListHostOf() {
  tools::OnlineListHost host;
  host.lines = CapturedLineHostOf(mainwin::LookUpSource::OnlineList);
  host.show_help = HelpAt();
  // The counterpart of open_online_list in TerminalLinkHostOf(): the terminal command opens this
  // list, and the list's closing is reported back to terminal_.
  host.closed = [this] { terminal_.LinkEnded(); };
  return host;
}

mainwin::TerminalLinkHost Application::TerminalLinkHostOf() {
  mainwin::TerminalLinkHost host;
  host.set_link_enabled = [this](bool enabled) { window_.SetTerminalLinkEnabled(enabled); };
  host.open_online_list = [this] { online_list_->Open(); };
  return host;
}

void Application::WireCommands() {
  capture_list_->SetRunWindows(companions_);
  mainwin::MainWindowHooks& hooks = window_.hooks();
  // Assigns the whole command table, so it must precede the single entries below; placed after
  // them, it would wipe them out.
  hooks.commands = mainwin::WireEditStripCommands(records_, fields_);
  hooks.commands[mainwin::Command::CaptureFile] = [this] { RunFileCommand(); };
  hooks.commands[mainwin::Command::SendId] = [this] { terminal_.SendId(); };
  hooks.commands[mainwin::Command::TerminalLink] = [this] { terminal_.StartLink(); };
  hooks.commands[mainwin::Command::DataFileChoice] = [this] {
    lists::DataFileDialog dialog(state_, platform_.prompter, platform_.ui, &window_);
    dialog.exec();
  };
  hooks.commands[mainwin::Command::ColorSettings] = [this] {
    lists::ColorDialog dialog(window_, state_, platform_.prompter, &window_);
    dialog.exec();
  };
  hooks.commands[mainwin::Command::ListWindow] = [this] { data_list_->Open(); };
  hooks.CloseCompanionWindows = [this] { companions_.CloseAll(); };
  hooks.EndTerminalLink = [this] { link_server_.Close(); };
  hooks.CompanionsTopmost = [this](bool on) { companions_.SetTopmost(on); };
}

void Application::RunFileCommand() {
  // The meter is on the stack and env refers to it, so it has to stay in scope until
  // ReadCaptureFile() returns.
  tools::ProgressMeterWindow meter(state_, &window_);
  tools::FileCommandEnv env{state_,          platform_.prompter, platform_.ui, companions_,
                            *capture_list_,  meter,              online_list_->model()};
  tools::ReadCaptureFile(env);
}

lists::DataListHost Application::DataListHostOf() {
  lists::DataListHost host;
  // A column other than these three changes nothing in the main window.
  host.to_main_window = [this](int column, const std::string& text) {
    if (column == lists::kIdColumn) window_.SetIdText(text);
    if (column == lists::kHandleColumn) window_.SetHandleText(text);
    if (column == lists::kMemoColumn) window_.SetMemoText(text);
  };
  host.show_help = HelpAt();
  host.open_print = [this] {
    // data_list_ is read when the dialog opens. It is still null while this host is built, since
    // the host is an argument to the window's own construction, so the pointer must not be
    // captured ahead of time.
    tools::PrintDialog dialog(state_, platform_.prompter, HelpAt(), data_list_.get());
    dialog.exec();
  };
  host.open_export = [this] {
    tools::TextExportDialog dialog(state_, platform_.prompter, HelpAt(), data_list_.get());
    dialog.exec();
  };
  host.open_plus_word = [this] {
    mainwin::RunPlusWordDialog(state_, platform_.prompter, data_list_.get());
  };
  return host;
}

}  // namespace vorn::app
