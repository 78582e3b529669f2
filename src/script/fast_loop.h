// SPDX-License-Identifier: GPL-3.0-or-later
// A for() loop compiled over held values: whole passes without the statement path.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/calc_plan.h"
#include "core/deliver_result.h"
#include "core/engine.h"
#include "core/exact_round.h"
#include "core/flat_code.h"
#include "core/result_codes.h"
#include "script/control_flow.h"
#include "script/held_array.h"
#include "script/loop_path_step.h"
#include "script/plot_stmt.h"

namespace qv {

struct NestedTakeover;

// Where the statement path takes a loop over from its compiled passes.
struct LoopTakeover {
    enum Phase {
        pass_start,  // a new pass, from its first statement
        in_body,     // the pass goes on with body statement `next`
        in_block,    // body statement `next` is an if() whose condition held:
                     // its block goes on with statement `inner`
        in_loop,     // body statement `next` is a for() whose loop goes on at `nested`
        ran,         // body statement `next` ran on the statement path with `code`, shown
        block_ran,   // statement `inner` of the if() block of body statement `next` ran
                     // on the statement path with `code`, shown
        at_change,   // the body has run: the change, then the end test
        at_end,      // the change has run: the end test
        finished,    // the end test ended the loop
        failed,      // a statement ran and failed with `code`, not yet shown
    };
    Phase phase = pass_start;
    size_t next = 0;
    size_t inner = 0;
    StmtCode code{};
    std::shared_ptr<NestedTakeover> nested{};
    size_t frames = 0;  // the pause frames there were before the passes began
    // A loop made by a goto: a statement run on the statement path moved the
    // read position (a goto inside it), where the run goes on.
    bool moved = false;
};

// A for() inside a compiled loop, left by its compiled passes: its loop's
// variable and the line its change wrote last (empty before its first change)
// and where its own passes go on.
struct NestedTakeover {
    std::string var, written;
    LoopTakeover at;
    double sum = 0.0;  // sigma(): the sum so far
};

// A loop whose end condition, change and body statements are all plans over
// doubles (plain assignments, plot() of two plain sides, write() of plain
// values to a file the run has open, and if()s of plain conditions around
// them) runs
// its passes here once the statement path has analysed and computed each of
// them: the parameters it reads and writes are held as doubles, without the
// area's lock and without texts, and written as their lines when the window
// asks for them (once per frame), when the run pauses and when the statement
// path takes over. Anything a plan gives up on, and a pause or cancel at any
// statement boundary, hands the loop to the statement path at the statement
// where it stands, before that statement has any effect, so messages, boxes,
// pauses and lines are those the statement path gives. A host that keeps every
// text of the two boxes gets them statement by statement.
class CompiledLoop {
  public:
    // Runs whole passes while it can; the statement path goes on from the
    // point returned (pass_start at once when the loop cannot be compiled yet
    // or the run is not continuous).
    LoopTakeover run(Engine& e, ForLoop& loop);

    // A loop made by a goto: its end test is the statement `if(...) goto`
    // (or a plain goto, an endless loop) after the body, shown with this
    // text and preceded by a statement boundary (a pause there hands over
    // at_end); then_head, when given, is the goto of the if()'s block, shown
    // when the condition holds.
    void end_as_statement(const std::string* head, const std::string* then_head = nullptr) {
        end_head_ = head;
        then_head_ = then_head;
    }

    // sigma()'s loop: each pass's last value is added to *sum, and the
    // change is a plain assignment (no stuck-loop check); nullptr for for().
    void sum_into(double* sum) { sum_ = sum; }

    // A loop made by a goto: where the statement path stands after reading
    // each body statement, for the statements run on the statement path.
    void path_places(const std::vector<PathPlace>* places) { places_ = places; }

  private:
    struct Calc {
        std::shared_ptr<CalcPlan> plan;
        int rows = 0;
        int names = 0;  // reg_para's count, taken on entering
        int out = -1;   // the held slot it stores into, -1 without an output name
        std::vector<CalcPlan::HeldRead> reads;  // per name of the plan
        FlatPlan flat;                          // when the plan has a flat form
        bool has_flat = false;
        FlatCode code;           // flat, as the passes run it
        bool simple = false;     // flat, without indexed names: code alone computes it
        bool rounds_14 = false;  // simple, and its value is computed, not taken as it stands
        // Names with an index: (position in reads, index into refs_); the
        // read's slot stands in for the element the index names, whose value
        // is copied there on every run. An indexed output name's ref, or -1.
        std::vector<std::pair<size_t, size_t>> indexed;
        int out_ref = -1;
        // The ref of the indexed name the statement path reads last: its
        // last index is the calculation whose counts the statement leaves.
        int last_ref = -1;
    };
    // One index expression of a name: its plan, and its text as calc_para
    // computes it.
    struct IndexGroup {
        Calc index;
        std::string text;
        int bare = -1;  // an index that is one name: its slot, read without the plan
    };
    // A name written with index expressions (a[i+1], m[i][j]): its array (the
    // text before '[' without a sign) and each index as a plan; the element
    // it stands for is found by the indices' integers on every run, the ones
    // before the last naming a row (m[2] of m[2][j]) that is an array itself.
    struct IndexRef {
        std::string text;  // as written
        uint32_t array = 0;
        bool output = false;
        std::vector<IndexGroup> groups;  // never resized once made: calcs_ points into it
    };
    struct Cond {
        Calc left, right;
        int op = 0;
        bool lone = false;  // both sides simple lone operands (a bound, a counter)
        // One side a literal (if(i%3 == 0)): konst_side 1 left, 2 right; its
        // value as it reads back at the run's digits, where it passes the
        // check of every calculation's value (konst_ok, set on entering).
        int konst_side = 0;
        bool konst_ok = false;
        double konst_raw = 0.0, konst_value = 0.0;
    };
    // What a for() inside the loop runs: its header as plans, and the
    // change's last stored value while its statement runs.
    struct Nested {
        bool has_init = false, has_change = false, endless = false;
        bool sigma = false;  // sigma(): its one body statement is the summand
        int out = -1;        // sigma(): the slot of the name the sum is assigned to
        int out_ref = -1;    // sigma(): the ref of an indexed name it is assigned to, or -1
        Calc init, change;
        Cond end;
        std::string left, right;
        int var = -1;
        double written = 0.0, written_raw = 0.0;
        bool written_known = false;
    };
    struct Stmt {
        // cond_slow: an if() block the statement path runs when it is entered.
        // cond_other: an if() of another statement (goto, stop(), ...) the
        // statement path runs when its condition holds.
        // plot: calc is X, plot_y Y. write: values holds the values.
        // loop: a for() or sigma() whose passes run here, its body in block.
        // path: any other statement, run in place on the statement path.
        enum Kind {
            assign,
            cond,
            cond_assign,
            cond_block,
            cond_slow,
            cond_other,
            plot,
            write,
            loop,
            path
        } kind = assign;
        const std::string* head = nullptr;  // the text shown in Edit_Seq
        Calc calc;
        Calc plot_y;
        std::vector<Calc> values;
        const StmtPlan* p = nullptr;
        Cond test;
        std::vector<Stmt> block;
        std::shared_ptr<StmtPlan> keep;  // holds head and the block's plans
        // plot: the kind of Y, looked up while points_sent_ was plot_looked.
        int plot_kind = -1;
        uint64_t plot_looked = 0;
        std::unique_ptr<Nested> nested;     // loop
        std::unique_ptr<PathStmt> on_path;  // path
    };
    struct Slot {
        std::string name;
        double raw = 0.0;  // the value last stored (its text is made from it)
        bool dirty = false;
        ParamSlot where;
        std::string line;  // its line as read or written last ("" when it had none)
    };
    enum class Made { yes, not_yet, never };
    // ran: a statement ran on the statement path with ran_code_ (in a block:
    // ran_in_block); after: it ran and the statement path goes on after it.
    enum class Done { ok, take_stmt, take_block, take_loop, failed, ran, ran_in_block, after };

    Made compile(Engine& e, ForLoop& loop);
    Made compile_stmts(Engine& e, const BodyStmts& body, std::vector<Stmt>& out, bool in_block);
    Made compile_calc(Engine& e, const std::string& text, bool output, Calc& c);
    int slot_of(const std::string& name);
    Made index_ref(Engine& e, const std::string& text, bool output, size_t& ref);
    bool resolve(Engine& e, IndexRef& r, int& slot, int read);
    static int last_indexed_read(const Calc& c);
    bool element_index(Engine& e, double v, size_t text_size, int64_t& k, size_t& len);
    bool new_element(Engine& e, uint32_t array, bool output, int64_t k, int& slot);
    const ElementAhead& ahead_of(Engine& e, uint32_t array, int64_t k);
    static constexpr size_t ahead_block = 256;  // elements read ahead under one lock
    bool enter(Engine& e, ForLoop& loop);
    void leave(Engine& e, ForLoop& loop);
    void publish(Engine& e);
    void show_pending(Engine& e);  // the texts of the two boxes held back
    void drop_elements();
    static constexpr size_t element_limit = size_t{1} << 18;  // elements held at most
    static constexpr size_t row_limit = size_t{1} << 12;      // rows held at most

    bool calc(Engine& e, Calc& c, double& v);
    bool calc_bound(Engine& e, Calc& c, double& v);
    // (Out of line: a calc without indexed names stays small.)
    [[gnu::noinline]] bool bind_elements(Engine& e, Calc& c);
    Done plot(Engine& e, Stmt& s);
    void send_points(Engine& e);
    Done write(Engine& e, Stmt& s);
    void store(int slot, double raw, double held);
    // An indexed output's store (out of line: the passes without elements
    // keep a small store).
    [[gnu::noinline]] void store_element(int slot, double raw, double held);
    void store_result(const Calc& c, double v);  // an assignment's value, to its name or element
    int test(Engine& e, Cond& c);                // 1 true, 0 false, -1 a side gave up
    int test_lone(Cond& c);                      // test of a lone condition
    [[gnu::always_inline]] int test_konst(Engine& e, Cond& c);  // test of a konst_ok condition
    [[gnu::always_inline]] int test_any(Engine& e, Cond& c) {
        return c.lone ? test_lone(c) : test(e, c);
    }
    bool lone_value(const Calc& c, double& v);
    Done exec(Engine& e, Stmt& s, size_t& inner);
    Done exec_loop(Engine& e, Stmt& s);
    Done exec_sigma(Engine& e, Stmt& s);
    Done nested_takeover(Engine& e, const Nested& n, LoopTakeover at, double sum = 0.0);
    Made compile_loop(Engine& e, const StmtPlan& p, Stmt& s);
    // (script/loop_path_step.cpp)
    Made compile_path(const BodyStmt& b, Stmt& s);
    void place_paths(std::vector<Stmt>& stmts, int lift, size_t top);
    Done path_step(Engine& e, Stmt& s);
    bool read_back(Engine& e);
    Made compile_sigma(Engine& e, const StmtPlan& p, Stmt& s);
    Done assign(Engine& e, Stmt& s);  // exec of an assignment
    bool stop_asked(const Engine& e) const { return e.run.stop_req || e.run.step_pause; }
    // A value as its line reads back, at the held digits.
    [[gnu::always_inline]] double rounded(double v) const {
        return digits_ == 14 ? round_digits_14(v) : round_digits(v, digits_);
    }
    // The same for a value of c: one its code computed is that already at 14
    // digits (rounding is idempotent).
    [[gnu::always_inline]] double rounded(const Calc& c, double v) const {
        return digits_ == 14 && c.rounds_14 ? v : rounded(v);
    }
    void show_head(Engine& e, const std::string* head);
    void show_result(Engine& e, double v);
    void show_every_result(Engine& e, double v);
    // e.calc as the last calculation left it (its counts and value are
    // written there when the loop leaves, not on every pass).
    void show_calc(Engine& e);

    Made made_ = Made::not_yet;
    std::vector<Stmt> body_;
    Cond end_;
    Calc change_;
    bool has_change_ = false;
    int var_ = -1;  // the change's slot
    // The change adds step_, an integer, to the variable (steps_slot).
    bool int_step_ = false;
    double step_ = 0.0;
    bool stepping_ = false;  // int_step_ for this run: at 14 digits, not sigma()'s
    // The end test compares the counter int_step_ steps with a literal
    // (i < 1000000): after such a step it is that comparison of the
    // counter's new value, which reads back as itself, with the literal
    // as it reads back (bound_, when bound_ok_ for the digits of the run).
    bool counted_ = false;
    bool count_left_ = false;  // the counter is the left side
    bool bound_ok_ = false;
    double bound_raw_ = 0.0, bound_ = 0.0;
    // A held counter the change can step without its steps: a valid nonzero
    // integer below 2^45 (so the sum stays far below 10^14) whose last line
    // was not a zero either.
    [[gnu::always_inline]] bool counts_on(const HeldValue& h) const {
        return h.valid && h.value != 0.0 && written_ != 0.0 && std::fabs(h.value) < 0x1p45 &&
               h.value == static_cast<double>(static_cast<int64_t>(h.value));
    }
    std::vector<Slot> slots_;
    std::unordered_map<std::string, int> slot_by_name_;
    // held_ holds slots_' values; a slot number past them names the element
    // at that position of arrays_ (less compiled_slots_).
    size_t compiled_slots_ = 0;
    HeldArrays arrays_;
    size_t appends_ = 0;  // elements the batch store gets lines for at the next write
    std::vector<std::unique_ptr<IndexRef>> refs_;
    std::string index_text_;
    std::vector<HeldValue> held_;
    std::vector<Calc*> calcs_;
    std::vector<Cond*> konsts_;  // the conditions with a literal side
    std::vector<HeldLine> out_lines_;
    std::vector<size_t> out_slots_;
    std::vector<uint32_t> dirty_;  // elements stored since they were last written, in that order
    uint64_t layout_ = 0;          // the store's layout the elements' lines were found under
    std::string text_;             // a value's text, reused
    // The elements' lines as write_held takes them, when someone else wrote
    // the area meanwhile.
    std::vector<ParamSlot> elem_where_;
    std::vector<std::string> elem_names_, elem_overs_;
    bool retry_ = false;  // a block was not analysed yet: compile again after it ran
    int digits_ = 0;
    int sol_siz_ = 0, pn_buf_ = 0;  // the sizes it was compiled under
    uint64_t changes_ = 0;          // the area's change count as the loop last read or wrote it
    bool foreign_ = false;          // a write of the loop found someone else's before it
    bool batch_ = false;
    bool every_text_ = false;  // the host keeps every text of the two boxes
    // The change's last stored value: the line the last change wrote.
    double written_ = 0.0, written_raw_ = 0.0;
    bool written_known_ = false;  // written_ holds it (not before the loop's first change)
    bool written_moved_ = false;  // changed here: loop.written is made on leaving
    double* sum_ = nullptr;
    const std::string* head_ = nullptr;
    bool head_pending_ = false;
    HeldResult shown_;  // 計算結果, shown when the values are written
    std::vector<double> written_values_;
    // plot()'s points not yet in the buffers, in order; sent with each
    // publish and when there are plot_batch_most of them.
    std::vector<PlotPoint> points_;
    uint64_t points_sent_ = 1;           // batches sent: a kind is looked up once a batch
    std::vector<int> kind_room_;         // per kind, the points the buffers can still take
    std::vector<uint64_t> room_looked_;  // the batch kind_room_ is of
    const std::string* end_head_ = nullptr;
    const std::string* then_head_ = nullptr;
    StmtCode failed_{};    // the code of the statement that failed (Done::failed)
    StmtCode ran_code_{};  // the result of a statement run on the statement path (Done::ran)
    size_t frames_ = 0;    // the pause frames there were when the passes began
    const std::vector<PathPlace>* places_ = nullptr;
    bool moved_ = false;  // the last statement run on the statement path moved the read position
    std::vector<int> loop_vars_;       // the slots of the variables of every loop level
    std::vector<size_t> moved_slots_;  // read_back: the slots whose lines a statement changed
    std::shared_ptr<NestedTakeover> nested_out_;  // where a for() inside left (Done::take_loop)
    int nest_depth_ = 0;                          // the for() levels inside the loop
    const Calc* last_calc_ = nullptr;             // the last simple calculation, not yet in e.calc
    double last_value_ = 0.0;
};

// The passes' calculations: a flat plan without indexed names runs its code
// alone, inline.
[[gnu::always_inline]] inline bool CompiledLoop::calc(Engine& e, Calc& c, double& v) {
    if (!c.simple) return calc_bound(e, c, v);
    if (!c.code.run(e, held_.data(), v)) return false;
    // A value that rounds past the largest double is refused by the statement path.
    if (beyond_1e308(v) && text_past_largest(v, digits_)) return false;
    last_calc_ = &c;
    last_value_ = v;
    return true;
}

}  // namespace qv
