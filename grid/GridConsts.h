// The grid library's resource strings: the fixed English texts its exceptions and questions carry.
#pragma once

namespace gridmsg {
inline constexpr const char* SGridTooManyColumns = "Grid requested to display more than 256 columns";
inline constexpr const char* SDataSetClosed = "Cannot perform this operation on a closed dataset";
inline constexpr const char* SCursorResource = "Cannot load cursor resource";
inline constexpr const char* SDeleteRecordQuestion = "Delete record?";
inline constexpr const char* SDeleteMultipleRecordsQuestion = "Delete all selected records?";
inline constexpr const char* SClearSelectedCellsEh = "Clear selected cells?";
inline constexpr const char* SFieldNotFound = "Field name '%s' not found";
inline constexpr const char* SGetCellTypeError = "Algorithm error in TCustomDBGridEh.GetCellType";
inline constexpr const char* SSelectionRectCellSelected = "Error in function TDBGridEhSelectionRect.CellSelected";
inline constexpr const char* SSelectionRectBottomRow = "Error in TDBGridEhSelectionRect.GetBottomRow";
inline constexpr const char* SCircularDataLink = "Circular datalinks are not allowed";
inline constexpr const char* SPropDefByLookup = "Property already defined by lookup field";
// "Possible " + the scroll bar's name + this.
inline constexpr const char* SExtScrollBarAttached = " already attached to the other control.";
// RowLines set to more lines than a row can be high: the lines asked for, the most the grid's font allows.
inline constexpr const char* SRowLinesTooMany = "A grid row cannot hold %d lines: at most %d lines of its font fit.";
} // namespace gridmsg
