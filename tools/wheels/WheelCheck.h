// The proof of a wheel formula table as shipped in data/wheels/: its file name, the spelling of every ticket, and its
// guarantee, checked exhaustively. This is deliberately its own small code: it shares nothing with the search that
// made the tables (wheelgen.cpp), so a fault there cannot hide itself here.
//
// A table "0k-NN-X-Y.txt" holds one ticket a line, k positions from 1 to NN, each written as two digits, separated
// by single blanks, every line ending in a line feed: "01 05 09 12 20 33". Its guarantee: every X of the NN
// positions meet at least one ticket in Y or more of them.
#pragma once

#include <string>
#include <string_view>

struct TWheelFormula {
    int PickCount = 0; // k, the numbers a ticket
    int Numbers = 0;   // NN, the numbers wheeled
    int X = 0;         // winning numbers among the wheeled ones
    int Y = 0;         // of them at least one ticket then matches
};

// Reads a file name "0k-NN-X-Y.txt" (exactly so spelt: one-digit k, X, Y; two-digit NN) into Formula; false when the
// name is no table name or its values are impossible (need 2 <= k <= 9, k <= NN <= 35, 1 <= Y <= X <= k).
bool ParseWheelFileName(std::string_view fileName, TWheelFormula& formula);

// The first fault of the table's text for the formula, or an empty text when every ticket is well spelt and the
// guarantee holds. A fault names the line, or an X-set of positions that no ticket meets in Y.
std::string CheckWheelTable(const TWheelFormula& formula, std::string_view text);
