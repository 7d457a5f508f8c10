// The main window's edit strip as the record and field commands see it. The window
// implements it over its widgets; tests use a plain double. Texts are cp932.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorn::mainwin {

class EditStrip {
 public:
  virtual ~EditStrip() = default;

  // Setting a field runs that field's change rules in the window as typing does (the input
  // checks and the availability of the commands); no field starts a look-up.
  virtual std::string IdText() const = 0;
  virtual void SetIdText(std::string_view text) = 0;
  // Sets the ID as SetIdText does, for an ID that another window hands over. False when the
  // input checks refused the ID.
  virtual bool PlaceHandedOverId(std::string_view text) = 0;
  virtual std::string HandleText() const = 0;
  virtual void SetHandleText(std::string_view text) = 0;
  virtual std::string MemoText() const = 0;
  virtual void SetMemoText(std::string_view text) = 0;
  virtual std::string GroupLabel() const = 0;       // the group symbol
  virtual void SetGroupLabel(std::string_view symbol) = 0;
  virtual std::string DateLabel() const = 0;        // the date as shown
  virtual void SetDateLabel(std::string_view text) = 0;
  virtual void SetDetailViewText(std::string_view text) = 0;  // the detail file below the fields

  virtual int CurrentGroup() const = 0;
  virtual void SetCurrentGroup(int group) = 0;

  virtual void FocusId() = 0;
  virtual void FocusHandle() = 0;
  virtual void FocusMemo() = 0;
};

// The capture list window as the main window's commands need it (the look-up's ID PICK
// question, the follow-up of a registration). Rows are 0-based.
class CaptureListAccess {
 public:
  virtual ~CaptureListAccess() = default;
  virtual bool IsOpen() const = 0;
  // The list holds the lines of an ID PICK file (its source caption says so).
  virtual bool ShowsIdPickList() const = 0;
  virtual std::optional<int> SelectedRow() const = 0;
  // Replaces the first three columns (the status mark) of the row by three blanks.
  virtual void ClearMark(int row) = 0;
};

}  // namespace vorn::mainwin
