// Record conditions: the filter syntax of a dataset's Filter property, which is also the syntax of a query's WHERE
// clause, and the storage view that shows only the records a condition accepts, in an optional order.
//   condition := term { OR term }        term := factor { AND factor }        factor := NOT factor | ( condition )
//                | operand [ op operand | IS [NOT] NULL | [NOT] LIKE operand | [NOT] IN ( operand {, operand} ) ]
//   operand   := [Field name] | "Field name" | Name | 'text' ('' for a quote) | number | NULL
//   op        := =  <>  !=  <  >  <=  >=
// Words are case-blind; /* comments */ are blanks. A field compares with a literal in the field's own kind: a date
// field reads 'm/d/yyyy' (or 'yyyy-mm-dd'), a number field a number, a Boolean field True or False; a literal the
// field cannot read is an error when the condition is bound, not a silent mismatch. Text compares byte by byte; LIKE
// takes % (any run) and _ (one character) and ignores the case of ASCII letters, as SQLite's LIKE does, so that a
// grid filter gives the same records locally and through a query. A null value satisfies no comparison.
// Not here: the grid's short title-row conditions (they are translated into this syntax by the grid).
#pragma once

#include "platform/db/RecordStore.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace db {

struct FilterNode;

class FilterCondition {
public:
    FilterCondition();
    ~FilterCondition();
    FilterCondition(FilterCondition&&) noexcept;
    FilterCondition& operator=(FilterCondition&&) noexcept;

    // EDatabaseError naming what was expected and where, for a text outside the syntax. An empty (or blank) text
    // accepts every record.
    static FilterCondition Parse(std::string_view text);
    // Ties the field names to the layout's columns and converts the literals compared with fields; EDatabaseError
    // "Field '%s' not found" or the conversion's error.
    void Bind(const RecordLayout& layout);
    bool Empty() const { return root_ == nullptr; }
    // Whether a record (of the bound layout) is accepted.
    bool Matches(const char* record) const;

private:
    std::unique_ptr<FilterNode> root_;
};

// One key of a view's order: a column of the layout, ascending unless Descending. Nulls come first.
struct RecordSortKey {
    int Column = 0;
    bool Descending = false;
};

// A view over another store: the records the condition accepts, in the order of the keys (stored order for equal
// keys, or without keys). Edits go through to the store below; a changed or new record stays in the view until it
// is built again (Reload), as a cursor keeps the record it stands on.
class FilteredRecordStore : public RecordStore {
public:
    FilteredRecordStore(std::unique_ptr<RecordStore> base, FilterCondition condition, std::vector<RecordSortKey> order);
    int64_t Count() override { return static_cast<int64_t>(view_.size()); }
    const char* Read(int64_t pos) override;
    bool CanModify() const override { return base_->CanModify(); }
    void Update(int64_t pos, const char* record) override;
    void Insert(int64_t pos, const char* record) override;
    void Delete(int64_t pos) override;
    uint64_t IdAt(int64_t pos) override;
    int64_t PositionOf(uint64_t id) override;
    void Flush() override { base_->Flush(); }
    void Reload() override;
    // Gives the store below back (the view is spent).
    std::unique_ptr<RecordStore> Release() { return std::move(base_); }

private:
    void Build();
    std::unique_ptr<RecordStore> base_;
    FilterCondition condition_;
    std::vector<RecordSortKey> order_;
    std::vector<int64_t> view_;                  // positions in the store below
    std::unordered_map<int64_t, int64_t> index_; // position below -> position in the view
    bool indexDirty_ = true;
};

} // namespace db
