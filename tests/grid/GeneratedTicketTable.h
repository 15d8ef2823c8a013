// A ticket table that is computed, not stored: record k is the k-th combination of 6 of 49 numbers in ascending
// order (the order a full import writes them), six char(2) fields PK1..PK6. Opening it costs nothing, so the grid's
// row buffer and scroll bar can be tried on all 13,983,816 rows of a real-size table in a unit test or a benchmark.
// It is read-only; ids are the record numbers, so bookmarks keep the table's order.
#pragma once

#include "platform/db/DB.h"
#include "platform/db/RecordStore.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>

namespace gridtest {

inline constexpr int64_t kAllSixOf49 = 13983816;

class GeneratedTicketStore : public db::RecordStore {
public:
    explicit GeneratedTicketStore(int64_t count) : count_(count) {
        std::vector<db::FieldDesc> fields;
        for (int i = 1; i <= 6; ++i) {
            db::FieldDesc f;
            f.Name = "PK" + std::to_string(i);
            f.DataType = db::ftString;
            f.Size = 2;
            fields.push_back(f);
        }
        layout_ = db::RecordLayout(fields);
        tableName_ = "Tickets";
        record_.assign(static_cast<size_t>(layout_.RecordSize()), '\0');
        for (int n = 0; n <= 49; ++n) {
            choose_[static_cast<size_t>(n)][0] = 1;
            for (int k = 1; k <= 6; ++k)
                choose_[static_cast<size_t>(n)][static_cast<size_t>(k)] =
                    n == 0 ? 0
                           : choose_[static_cast<size_t>(n - 1)][static_cast<size_t>(k - 1)] +
                                 choose_[static_cast<size_t>(n - 1)][static_cast<size_t>(k)];
        }
    }

    // The numbers of combination Pos (0-based, lexicographic).
    std::array<int, 6> Numbers(int64_t pos) const {
        std::array<int, 6> c{};
        int next = 1;
        for (int i = 0; i < 6; ++i) {
            for (int v = next; v <= 49; ++v) {
                const int64_t after = choose_[static_cast<size_t>(49 - v)][static_cast<size_t>(5 - i)];
                if (pos < after) {
                    c[static_cast<size_t>(i)] = v;
                    next = v + 1;
                    break;
                }
                pos -= after;
            }
        }
        return c;
    }

    int64_t Count() override { return count_; }
    const char* Read(int64_t pos) override {
        const std::array<int, 6> c = Numbers(pos);
        for (size_t i = 0; i < 6; ++i) {
            const db::FieldDesc& f = layout_.Fields()[i];
            record_[static_cast<size_t>(f.Offset)] = static_cast<char>('0' + c[i] / 10);
            record_[static_cast<size_t>(f.Offset) + 1] = static_cast<char>('0' + c[i] % 10);
        }
        return record_.data();
    }
    bool CanModify() const override { return false; }
    void Update(int64_t, const char*) override { throw db::EDatabaseError("read-only"); }
    void Insert(int64_t, const char*) override { throw db::EDatabaseError("read-only"); }
    void Delete(int64_t) override { throw db::EDatabaseError("read-only"); }
    uint64_t IdAt(int64_t pos) override { return static_cast<uint64_t>(pos); }
    int64_t PositionOf(uint64_t id) override { return id < static_cast<uint64_t>(count_) ? int64_t(id) : -1; }
    void Flush() override {}
    void Reload() override {}

private:
    int64_t count_;
    std::string record_;
    std::array<std::array<int64_t, 7>, 50> choose_{};
};

// The dataset over the generated store. Sequenced false makes it a dataset without record numbers.
class TGeneratedTicketTable : public db::TDataSet {
    VCL_CLASS(TGeneratedTicketTable, db::TDataSet)
public:
    explicit TGeneratedTicketTable(int64_t rows = kAllSixOf49) : db::TDataSet(nullptr), rows_(rows) {}
    bool Sequenced = true;
    bool IsSequenced() const override { return Sequenced; }

protected:
    std::unique_ptr<db::RecordStore> OpenStore() override { return std::make_unique<GeneratedTicketStore>(rows_); }

private:
    int64_t rows_;
};

} // namespace gridtest
