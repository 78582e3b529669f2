// SPDX-License-Identifier: GPL-3.0-or-later
// Parameters: lookup, values, registration, the batch store and the sort.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/engine.h"
#include "core/resolution_table.h"
#include "core/result_codes.h"

namespace qv {

// Values are read into buffers of this size (22 characters and the NUL).
inline constexpr int value_buf = 23;

// True while the batch store stands in for the parameter area.
bool batch_mode(const Engine& e);

// Where name's line is (one leading '-' ignored): found, with index its line,
// or not, with index the number of lines (where add_para appends it).
struct ParaPlace {
    bool found = false;
    int index = 0;
};
ParaPlace srch_para(Engine& e, std::string_view name);

// Writes "name = value": replaces the line of an existing name (an empty value
// leaves it untouched) or appends one. Returns the line index (count_of), or
// param_store_full when the batch store is full (reported).
// With number given, value is a number text (a result in any display form, a
// field as read) that reads as *number: pv_number then takes the line's value
// without its text.
// where, when given, keeps the name's line as pv_number's does.
inline constexpr CalcCode param_store_full{-10};
struct ParamSlot;
CalcCode add_para(Engine& e, std::string_view name, std::string_view value,
                  const double* number = nullptr, ParamSlot* where = nullptr);

// Reads the value of a parameter (unit suffixes converted, a leading '-' of the
// name negating it) into out. Returns its length (count_of), or a reported failure:
// pv_unreadable (a bad name, no value, not a number) or pv_not_found, or the
// failure of calcss for a value that is no number.
inline constexpr CalcCode pv_unreadable{-1};
inline constexpr CalcCode pv_not_found{-2};
CalcCode get_pv(Engine& e, std::string_view name, std::string& out, int size = value_buf);

// What get_pv reads for a name without an index, as the double atof gives and
// the numdchk class of the text, without reporting anything: false where get_pv
// would fail or the name has an index.
// where, when given, keeps the line the name was found on for the next read
// as long as the layout of the parameter store stays.
struct ParamSlot {
    uint64_t layout = 0;
    int index = -1;
};
bool pv_number(Engine& e, std::string_view name, double& value, NumClass& cls,
               ParamSlot* where = nullptr);
// pv_number of a name whose indices are integer texts already, as calc_para
// writes them (a[5]): such a name stands for itself.
bool pv_number_resolved(Engine& e, std::string_view name, double& value, NumClass& cls,
                        ParamSlot* where = nullptr);

// A value the worker held in place of its parameter line, written as
// "name = text", where text reads back as stored, over the line `over` (the
// line the worker read or wrote last): a line that someone else has changed
// since is theirs and stays. written tells which were written.
struct HeldLine {
    const std::string* name;
    std::string text;
    double stored = 0.0;
    ParamSlot* where = nullptr;
    const std::string* over = nullptr;
    bool append = false;  // a name without a line (it had none when read) gets one
    bool written = false;
};
// Writes held lines as add_para writes them, under one lock of the area.
// Returns the area's change count right after them (0 for the batch store,
// which no other thread writes).
uint64_t write_held(Engine& e, HeldLine* lines, size_t n);

// An element (base[index], base without a sign) the worker held, written as
// its line, which reads back as stored.
// line is its line in the store (-1: look it up), set to the line written.
struct HeldElement {
    std::string_view base;
    int64_t index = 0;
    double stored = 0.0;
    int32_t* line = nullptr;
};
// The elements a worker hands to write_held_elements: next gives the next one
// with its whole line ("base[index] = text") made in line, false after the
// last; appends is how many have no line yet.
struct HeldElements {
    std::function<bool(HeldElement&, std::string&)> next;
    size_t appends = 0;
};
// write_held of lines and elements under one lock, made only while no one
// else has written the store since the worker last read or wrote it (its
// change count `since`), so that every element's line is as the worker left
// it: false, with nothing written and next never called, otherwise. changes
// gets the area's count after the write (0 for the batch store, which is
// always written).
bool write_held_elements(Engine& e, HeldLine* lines, size_t n, const HeldElements& elems,
                         uint64_t since, uint64_t& changes);

// pv_number_resolved of the element base[index] (base without a sign), found
// by base and index without its name; has_line tells whether it has a line,
// and line, when given, gets the line's text.
bool element_number(Engine& e, std::string_view base, int64_t index, double& value, NumClass& cls,
                    ParamSlot& where, bool& has_line, std::string* line);

// What read_elements_ahead finds for one element: its line (-1: none) and,
// when that line was written with its value noted, the value (else noted is
// false and element_number reads it).
struct ElementAhead {
    double value = 0.0;
    int32_t line = -1;
    bool noted = false;
};
// The elements base[from] .. base[from + n - 1] under one lock, for a worker
// that goes through an array in order. Returns the store's layout, which the
// lines are found under.
uint64_t read_elements_ahead(Engine& e, std::string_view base, int64_t from, size_t n,
                             ElementAhead* out);

// The layout stamp (ParamTable::layout) of the store the parameters are in.
uint64_t param_layout(Engine& e);

// Registers every parameter name of a table as a "name = " line when it is new.
// Returns the number of name operands (count_of), or a reported failure: reg_name_too_long,
// reg_bad_index (an indexed name whose index cannot be resolved) or
// param_store_full.
inline constexpr CalcCode reg_name_too_long{-1};
inline constexpr CalcCode reg_bad_index{-2};
CalcCode reg_para(Engine& e, ResolutionTable& table, int rows);

// Batch store of a run in after-calculation mode: filled from the parameter
// area at the start (0, or a reported failure that refuses the run:
// batch_too_many lines for pbf_siz, or batch_line_too_long for an entry) and
// written back at the end.
inline constexpr CalcCode batch_too_many{-1};
inline constexpr CalcCode batch_line_too_long{-2};
CalcCode batch_begin(Engine& e);
void batch_end(Engine& e);

// Sorts the parameter area: key 0 name, 1 value; order 0 ascending, 1 descending.
void sort_params(Engine& e, int key, int order);

}  // namespace qv
