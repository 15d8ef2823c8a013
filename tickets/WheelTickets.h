// The wheel generator behind the Wheels page: the list of wheel formulas the page offers for a count of picks, the
// reading of a formula table's records, and `WriteWheelTickets`, which turns a formula table and the picked numbers
// into the page's ticket text file (TicketFiles.h). The page itself (pick edits, guarantee lines, the import
// afterwards) is in U_Ticket.
//
// A wheel formula table "0k-NN-X-Y" (the "wheels" folder, one table a formula) holds one ticket a record: field 0
// lists the positions of its numbers among the NN picks, counted from 1. Two spellings are read, decided record by
// record: blank-separated positions of one or two digits ("1 2 3 10 11"), and packed pairs of two digits
// ("010203101112"); a run of more than two characters without blanks is read as packed pairs, so "01 02 03" and
// "010203" give the same positions. A record holds at least k positions (k the numbers a ticket) and at most 16;
// only the first k are used, in the record's order.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace db {
class TDataSet;
}

// The most positions a formula record may hold.
inline constexpr int MaxWheelPositions = 16;

// The positions of one record's field 0, in order. Refuses (returns false, with the fault in Fault) a text with
// anything but digits and blanks, a packed run of odd length, no position or more than MaxWheelPositions.
bool ReadWheelPositions(std::string_view text, std::vector<int>& positions, std::string& fault);

// The entries of the Wheels page's formula list for PickCount and N picks: the "X-Y" part of every table file in
// Folder named "0" + PickCount + "-" + N (two digits) + "-X-Y" with the extension ".DB" or ".db" exactly, sorted by X,
// then Y. A pick count of 10 or more gives a six-character prefix that no table name begins with: no entries.
std::vector<std::string> ListWheelFormulas(const std::string& folder, int pickCount, int n);

// Writes one ticket line per record of Wheel (an open data set; left open, positioned after its last record) into
// FileName: for the record's first K positions p, the label of slot p - 1 of Labels, in the record's order. N is the
// count of picked numbers; Labels needs a label in each of slots 0 to N - 1 (rtl::Exception otherwise: a programming
// error). Every record is read and checked before anything is written: a record that is empty, malformed, holds
// fewer than K positions, or whose first K positions repeat one or leave 1..N, is refused with rtl::EUserMessage
// ("Error!") naming the table (TableName) and the record, and the file keeps its old contents. The file is written
// complete beside the old one and replaces it at the end. A table without records writes an empty file; so does a
// K outside the ticket line's bounds (2 to 15).
void WriteWheelTickets(int k, const char* const* labels, int n, const std::string& fileName, db::TDataSet& wheel,
                       const std::string& tableName);
