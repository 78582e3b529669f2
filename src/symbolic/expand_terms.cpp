// SPDX-License-Identifier: GPL-3.0-or-later
// expand on terms instead of texts: every term is an exponent vector of the
// names and a coefficient kept as its text would read back, so that a product
// costs one addition and one hash lookup per pair of terms, and the seq is
// written once at the end. Each rule below is the text route's rule for the
// texts it would have written (srtfac, canctrm, comtrm, del1fac and the zero
// terms of expand's normalisation).
#include "symbolic/expand_terms.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include <gmpxx.h>
#ifdef __linux__
#include <sys/mman.h>
#endif

#include "core/arith.h"
#include "core/exact_round.h"
#include "core/number_parse.h"
#include "core/numdchk.h"
#include "core/table_row.h"
#include "core/text_util.h"
#include "symbolic/coef_arith.h"
#include "symbolic/expand_power.h"

namespace qv {

namespace {

// Up to 16 names, each with an exponent of up to 255 in one byte lane.
using Mono = unsigned __int128;
constexpr size_t max_names = 16;
constexpr int lane_bits = 8;
constexpr int max_degree = 255;

constexpr double exact_most = 9007199254740992.0;  // 2^53
// Reals near the ends of the exponent range are left to the text route.
constexpr double real_low = 1e-250;
constexpr double real_high = 1e250;
// The longest coefficient text with its sign and '*': -1.2345678901234E-250*.
constexpr size_t coef_text_most = 24;
// The most places of a dense table of monomials (4 bytes each).
constexpr size_t dense_most = size_t{1} << 20;

// A coefficient as its text reads back: an integer written in decimal, or a
// real written in the 14-digit exponent form (13 as a real is "1.3E1").
// Integers are machine integers while they fit and GMP's limbs beyond, held
// in a store that outlives every term, so that a term stays a few plain words.
struct Coef {
    bool real = false;
    bool big = false;  // the value is at z: its signed limb count, then its limbs
    union {
        long long i = 0;
        double r;
        const mp_limb_t* z;
    };

    bool negative() const { return real ? r < 0 : big ? static_cast<mp_size_t>(z[0]) < 0 : i < 0; }
    bool zero() const { return !real && !big && i == 0; }
    bool unit() const { return !real && !big && (i == 1 || i == -1); }
    bool is(long long v) const { return !real && !big && i == v; }
    bool integral() const { return !real; }
};

// A long text is faulted in by the 2 MiB page instead of the 4 KiB one: a
// fresh process pays a page fault for every page it writes. (Not so the
// term vectors: reserved ahead, they would be backed in full.)
void large_pages(const void* at, size_t size) {
#ifdef __linux__
    constexpr uintptr_t large = uintptr_t{1} << 21;
    if (size < 2 * large) return;
    const uintptr_t from = (reinterpret_cast<uintptr_t>(at) + large - 1) & ~(large - 1);
    const uintptr_t to = (reinterpret_cast<uintptr_t>(at) + size) & ~(large - 1);
    if (to > from) madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
#endif
}

Coef integer(long long i) {
    Coef c;
    c.i = i;
    return c;
}

Coef real(double r) {
    Coef c;
    c.real = true;
    c.r = r;
    return c;
}

uint64_t magnitude(long long i) {
    return i < 0 ? 0 - static_cast<uint64_t>(i) : static_cast<uint64_t>(i);
}

// An integer coefficient as a GMP integer that reads its limbs where they
// are, without a copy.
class ZView {
  public:
    // The limbs are normalised already: what MPZ_ROINIT_N makes, in place.
    explicit ZView(const Coef& c) {
        z_->_mp_alloc = 0;
        if (c.big) {
            z_->_mp_size = static_cast<int>(static_cast<mp_size_t>(c.z[0]));
            z_->_mp_d = const_cast<mp_limb_t*>(c.z + 1);
        } else {
            one_ = static_cast<mp_limb_t>(magnitude(c.i));
            z_->_mp_size = c.i < 0 ? -1 : c.i > 0 ? 1 : 0;
            z_->_mp_d = &one_;
        }
    }
    ZView(const ZView&) = delete;
    ZView& operator=(const ZView&) = delete;
    mpz_srcptr get() const { return z_; }

  private:
    mp_limb_t one_ = 0;
    mpz_t z_;
};

// A sum of integers in four limbs of two's complement. Addends of up to
// three limbs (below 2^192) and fewer than 2^32 of them (a step's terms
// at most) stay far below 2^255: the sum cannot overflow, and no GMP call is
// made while it goes on.
struct Wide {
    uint64_t w[4];
};
constexpr mp_size_t wide_addend_limbs = 3;

// Whether v may be added to a Wide.
bool wide_fits(const Coef& v) {
    if (!v.big) return true;
    const auto n = static_cast<mp_size_t>(v.z[0]);
    return n >= -wide_addend_limbs && n <= wide_addend_limbs;
}

// a += b, where b is b0 b1 b2 b3 from the lowest limb up.
[[gnu::always_inline]] inline void wide_add(Wide& a, uint64_t b0, uint64_t b1, uint64_t b2,
                                            uint64_t b3) {
    using u128 = unsigned __int128;
    u128 s = static_cast<u128>(a.w[0]) + b0;
    a.w[0] = static_cast<uint64_t>(s);
    s = (s >> 64) + a.w[1] + b1;
    a.w[1] = static_cast<uint64_t>(s);
    s = (s >> 64) + a.w[2] + b2;
    a.w[2] = static_cast<uint64_t>(s);
    a.w[3] += static_cast<uint64_t>(s >> 64) + b3;
}

// a += v for an integer coefficient that wide_fits: a magnitude of up to
// three limbs is added, or its two's complement (inverted limbs plus one).
[[gnu::always_inline]] inline void wide_add(Wide& a, const Coef& v) {
    if (!v.big) {
        const uint64_t ext = v.i < 0 ? ~uint64_t{0} : 0;
        wide_add(a, static_cast<uint64_t>(v.i), ext, ext, ext);
        return;
    }
    const auto n = static_cast<mp_size_t>(v.z[0]);
    const mp_size_t len = n < 0 ? -n : n;
    const uint64_t b0 = v.z[1], b1 = len > 1 ? v.z[2] : 0, b2 = len > 2 ? v.z[3] : 0;
    if (n > 0) {
        wide_add(a, b0, b1, b2, 0);
        return;
    }
    // ~b + 1 in four limbs: the carry of the one runs through the zeros of b
    const uint64_t c0 = ~b0 + 1, c1 = ~b1 + (b0 == 0), c2 = ~b2 + (b0 == 0 && b1 == 0),
                   c3 = ~uint64_t{0} + (b0 == 0 && b1 == 0 && b2 == 0);
    wide_add(a, c0, c1, c2, c3);
}

Wide to_wide(const Coef& v) {
    Wide x{{0, 0, 0, 0}};
    wide_add(x, v);
    return x;
}

// The magnitude's limbs of a Wide, and its signed limb count as GMP has it.
mp_size_t wide_limbs(const Wide& x, mp_limb_t mag[4]) {
    const bool negative = (x.w[3] >> 63) != 0;
    unsigned carry = 1;
    for (size_t j = 0; j < 4; ++j) {
        mag[j] = negative ? ~x.w[j] + carry : x.w[j];
        if (negative) carry = carry && mag[j] == 0;
    }
    mp_size_t n = 4;
    while (n > 0 && mag[n - 1] == 0)
        --n;
    return negative ? -n : n;
}

mpz_class wide_mpz(const Wide& x) {
    mp_limb_t mag[4];
    const mp_size_t n = wide_limbs(x, mag);
    mpz_t view;
    mpz_roinit_n(view, mag, n);
    return mpz_class(view);
}

// The integers beyond 64 bits of one expansion, as limbs in large blocks:
// no allocation for each of them.
class BigStore {
  public:
    // The integer of size limbs at d (normalised, the size signed as GMP
    // has it), as a machine integer where it fits.
    Coef make(const mp_limb_t* d, mp_size_t size) {
        const size_t n = static_cast<size_t>(size < 0 ? -size : size);
        if (n == 0) return integer(0);
        if (n == 1 && d[0] <= static_cast<mp_limb_t>(LLONG_MAX)) {
            const auto m = static_cast<long long>(d[0]);
            return integer(size < 0 ? -m : m);
        }
        if (blocks_.empty() || used_ + n + 1 > blocks_.back().limbs) open_block(n + 1);
        mp_limb_t* at = blocks_.back().at.get() + used_;
        used_ += n + 1;
        at[0] = static_cast<mp_limb_t>(size);
        for (size_t j = 0; j < n; ++j)
            at[1 + j] = d[j];
        Coef c;
        c.big = true;
        c.z = at;
        return c;
    }
    Coef make(mpz_srcptr v) { return make(v->_mp_d, v->_mp_size); }
    Coef make(const mpz_class& v) { return make(v.get_mpz_t()); }
    Coef make(const Wide& v) {
        mp_limb_t mag[4];
        const mp_size_t n = wide_limbs(v, mag);
        return make(mag, n);
    }

    size_t blocks() const { return blocks_.size(); }

    // Copies the values of the coefficients visit hands to fix into fresh
    // blocks and keeps the old ones for the values to come: the operands used
    // up keep no memory, and a fresh process pays no page faults again for
    // what an earlier step had written.
    template <class Visit>
    void compact(Visit visit) {
        BigStore fresh;
        fresh.free_.swap(free_);
        visit([&](Coef& c) {
            if (!c.big) return;
            const ZView v(c);
            c = fresh.make(v.get());
        });
        free_.swap(fresh.free_);
        for (Block& b : blocks_)
            if (b.limbs == block_limbs) free_.push_back(std::move(b));
        blocks_.swap(fresh.blocks_);
        used_ = fresh.used_;
    }

  private:
    static constexpr size_t block_limbs = size_t{1} << 16;
    struct Block {
        std::unique_ptr<mp_limb_t[]> at;
        size_t limbs = 0;
    };

    void open_block(size_t need) {
        used_ = 0;
        if (need <= block_limbs && !free_.empty()) {
            blocks_.push_back(std::move(free_.back()));
            free_.pop_back();
            return;
        }
        const size_t limbs = std::max(block_limbs, need);
        blocks_.push_back({std::make_unique_for_overwrite<mp_limb_t[]>(limbs), limbs});
    }

    std::vector<Block> blocks_;
    std::vector<Block> free_;
    size_t used_ = 0;
};

mpz_class as_mpz(const Coef& c) {
    const ZView v(c);
    return mpz_class(v.get());
}

// The double an integer's text reads as, or the real.
double value_of(const Coef& c) {
    if (c.real) return c.r;
    return c.big ? integer_value(as_mpz(c)) : static_cast<double>(c.i);
}

Coef negated(const Coef& c, BigStore& bigs) {
    if (c.real) return real(-c.r);
    if (!c.big && c.i != LLONG_MIN) return integer(-c.i);
    mpz_class v = as_mpz(c);
    mpz_neg(v.get_mpz_t(), v.get_mpz_t());
    return bigs.make(v);
}

// The length of a coefficient's text with its sign and '*'.
size_t coef_text_bound(const Coef& c) {
    if (!c.big) return coef_text_most;
    // a limb of 64 bits holds fewer than 20 decimal digits
    const auto n = static_cast<mp_size_t>(c.z[0]);
    return static_cast<size_t>(n < 0 ? -n : n) * 20 + 3;
}

// What coef_text(v) reads back as, for a real value. False for what the
// text route would fail on (no text) or what is left to it.
bool from_value(double v, Coef& c) {
    if (!std::isfinite(v)) return false;
    if (v == std::trunc(v) && std::fabs(v) < exact_most) {
        c = integer(static_cast<long long>(v));
        return true;
    }
    const double r = round_digits(v, coef_digits);
    const double m = std::fabs(r);
    if (!(m >= real_low && m <= real_high)) return false;
    // The exponent form of 1 ... 9 has neither point nor exponent: an integer.
    if (m < 10 && r == std::trunc(r)) {
        c = integer(static_cast<long long>(r));
        return true;
    }
    c = real(r);
    return true;
}

// Two numeric factors as coef_md computes them: integers exactly, else the
// product of the doubles through coef_text.
bool read_pair(const Coef& a, const Coef& b, Coef& out, BigStore& bigs, mpz_class& scratch) {
    if (a.integral() && b.integral()) {
        // a unit factor leaves the other one as it is, without a copy
        if (b.is(1)) {
            out = a;
            return true;
        }
        if (a.is(1)) {
            out = b;
            return true;
        }
        long long p = 0;
        if (!a.big && !b.big && !__builtin_mul_overflow(a.i, b.i, &p) && p != LLONG_MIN) {
            out = integer(p);
        } else {
            const ZView x(a), y(b);
            mpz_mul(scratch.get_mpz_t(), x.get(), y.get());
            out = bigs.make(scratch);
        }
        return true;
    }
    return from_value(value_of(a) * value_of(b), out);
}

struct Term {
    Mono m = 0;
    uint32_t place = 0;   // its index in a dense table of all monomials, when there is one
    uint16_t deg = 0;     // the number of name factors
    bool neg = false;     // the coefficient's sign
    bool number = false;  // the text holds the coefficient (see mark)
    Coef c;

    bool constant() const { return deg == 0; }
    bool has_number() const { return number; }
    // A term of names whose coefficient is 1 or -1 is written with its sign alone.
    void mark() {
        neg = c.negative();
        number = constant() || !c.unit();
    }
};

struct Poly {
    std::vector<Term> t;
    // A power of an equal factor not written out yet: base^power, its terms
    // not in t until it is written (see TermExpander::write_out).
    std::shared_ptr<Poly> base;
    int power = 0;
    bool blank = false;  // the empty left operand of a leading minus
    uint16_t maxdeg = 0;
    bool pos = false, neg = false;
    size_t bound = 0;  // at least the length of its text
    size_t name_most = 0;

    void push(const Term& term) {
        t.push_back(term);
        note_last();
    }
    // Accounts for the term just written at the end of t.
    void note_last() {
        Term& x = t.back();
        x.mark();
        maxdeg = std::max(maxdeg, x.deg);
        (x.neg ? neg : pos) = true;
        bound += 1 + coef_text_bound(x.c) + x.deg * (name_most + 1);
    }
    // "0", a single constant or a literal: the numeric case takes it.
    bool is_number() const { return !blank && (t.empty() || (t.size() == 1 && t[0].constant())); }
    bool is_single(long long v) const { return t.size() == 1 && t[0].constant() && t[0].c.is(v); }
    size_t text_bound() const { return blank ? 0 : std::max<size_t>(bound, 1); }
};

// A product or summand as the text route has it before normalising: its sign
// (that of the coefficient), its names, and the numeric factors its text holds.
struct Raw {
    Mono m;
    uint32_t place;
    uint16_t deg;
    const Coef* a;  // nullptr: no numeric factor
    const Coef* b;
    bool negative;
};

// The text of a numeric factor, as an identity: equal keys, equal texts.
// Integers beyond 64 bits are numbered by their magnitude first (bigs).
struct FactorKey {
    uint8_t kind = 0;  // none or a machine integer, a real, a big integer
    uint64_t key = 0;
    bool operator==(const FactorKey&) const = default;
    bool operator<(const FactorKey& o) const {
        return kind != o.kind ? kind < o.kind : key < o.key;
    }
};

FactorKey factor_key(const Coef* c, std::map<mpz_class, uint64_t>& bigs) {
    if (!c) return {};
    if (c->big) {
        mpz_class m = as_mpz(*c);
        mpz_abs(m.get_mpz_t(), m.get_mpz_t());
        const auto [it, fresh] = bigs.try_emplace(std::move(m), bigs.size());
        return {2, it->second};
    }
    if (!c->real) return {0, magnitude(c->i)};
    uint64_t bits;
    const double m = std::fabs(c->r);
    std::memcpy(&bits, &m, sizeof bits);
    return {1, bits};
}

struct Body {
    Mono m;
    FactorKey k1, k2;
    bool operator==(const Body&) const = default;
};

struct BodyHash {
    size_t operator()(const Body& b) const {
        const uint64_t lo = static_cast<uint64_t>(b.m), hi = static_cast<uint64_t>(b.m >> 64);
        uint64_t h = lo * 0x9E3779B97F4A7C15ULL ^ hi * 0xC2B2AE3D27D4EB4FULL;
        h ^= (b.k1.key + b.k1.kind) * 0x165667B19E3779F9ULL;
        h ^= (b.k2.key + 3 * b.k2.kind) * 0x27D4EB2F165667C5ULL;
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

uint64_t mono_hash(Mono m) {
    const uint64_t lo = static_cast<uint64_t>(m), hi = static_cast<uint64_t>(m >> 64);
    uint64_t h = lo * 0x9E3779B97F4A7C15ULL ^ hi * 0xC2B2AE3D27D4EB4FULL;
    return h ^ (h >> 31);
}

// canctrm, comtrm and the zero terms, on raw terms given in order.
class Combiner {
  public:
    explicit Combiner(BigStore& bigs) : bigs_(bigs) {}

    // dense: the number of places of a table indexed by monomial, 0 for a hash table.
    void begin(bool may_cancel, size_t name_most, size_t dense, size_t raws) {
        may_cancel_ = may_cancel;
        name_most_ = name_most;
        // An entry's index in a place has 24 bits: steps with more raw terms
        // go through the hash table.
        use_dense_ = dense != 0 && raws < dense_index_most;
        if (use_dense_) {
            if (dense_.size() != dense) {
                dense_.assign(dense, 0);
                dense_stamp_ = 0;
            }
            // The 8-bit step mark starts over on a cleared table.
            if (++dense_stamp_ == 0) {
                std::fill(dense_.begin(), dense_.end(), 0);
                dense_stamp_ = 1;
            }
        }
        entries_.clear();
        const size_t need = dense != 0 ? std::min(raws, dense) : raws;
        if (need > entries_.capacity()) entries_.reserve(std::max(need, 2 * entries_.capacity()));
        raws_.clear();
        sums_used_ = 0;
        wide_used_ = 0;
        ++stamp_;
        used_ = 0;
        if (slots_.empty()) resize(64);
    }

    // False when the text route may fail here.
    [[gnu::always_inline]] bool add(const Raw& r) {
        if (may_cancel_) {
            raws_.push_back(r);
            return true;
        }
        return combine(r);
    }

    // Writes the terms into out, in storage an earlier step gave back.
    bool finish(Poly& out) {
        if (may_cancel_ && !cancel()) return false;
        out = Poly{};
        out.name_most = name_most_;
        out.t = take_spare();
        // Room to spare: the products of a chain grow step by step, and a
        // vector given back two steps on then still holds the next one.
        if (entries_.size() > out.t.capacity())
            out.t.reserve(std::max(entries_.size(), 2 * out.t.capacity()) * 2);
        for (const Entry& x : entries_) {
            // written in place: a term built aside and copied in is read
            // back before its parts are stored
            Term& t = out.t.emplace_back();
            t.m = x.m;
            t.place = x.place;
            t.deg = x.deg;
            if (x.deg == 0) {
                t.c = x.real_constant ? real(x.dsum) : integer_sum(x);
            } else if (x.dsum != 0.0) {
                if (!from_value(x.dsum + integer_sum_value(x), t.c)) return false;
            } else {
                t.c = integer_sum(x);
            }
            // A zero coefficient or constant left by the sums goes.
            if (t.c.zero()) {
                out.t.pop_back();
                continue;
            }
            out.note_last();
        }
        return true;
    }

    // The term vectors of operands used up: a fresh process pays a page
    // fault for every page of a new vector, so the largest ones are reused.
    void give_back(std::vector<Term>&& t) {
        if (t.capacity() == 0) return;
        t.clear();
        spare_.push_back(std::move(t));
        if (spare_.size() > 4) {
            std::sort(spare_.begin(), spare_.end(),
                      [](const auto& a, const auto& b) { return a.capacity() > b.capacity(); });
            spare_.resize(4);
        }
    }

    // A term vector for n terms, from those given back.
    std::vector<Term> spare_terms(size_t n) {
        std::vector<Term> t = take_spare();
        t.reserve(n);
        return t;
    }

  private:
    std::vector<Term> take_spare() {
        if (spare_.empty()) return {};
        auto most = std::max_element(
            spare_.begin(), spare_.end(),
            [](const auto& a, const auto& b) { return a.capacity() < b.capacity(); });
        std::vector<Term> t = std::move(*most);
        spare_.erase(most);
        return t;
    }

    std::vector<std::vector<Term>> spare_;

    struct Entry {
        Mono m;
        uint32_t place;
        uint16_t deg;
        bool real_constant;  // a constant's value is dsum, else isum
        bool wide;           // the integer sum past 64 bits is wide_[big], else sums_[big]
        int32_t big;         // the integer sum: isum, past 64 bits at big, or held
        union {
            long long isum;
            const mp_limb_t* held;  // a large integer not yet added to, in the store
        };
        double dsum;
    };
    static constexpr int32_t held_mark = -2;

    static Coef held_coef(const Entry& x) {
        Coef c;
        c.big = true;
        c.z = x.held;
        return c;
    }

    Coef integer_sum(const Entry& x) {
        if (x.big == held_mark) return held_coef(x);
        if (x.big < 0) return integer(x.isum);
        if (x.wide) return bigs_.make(wide_[static_cast<size_t>(x.big)]);
        return bigs_.make(sums_[static_cast<size_t>(x.big)]);
    }

    // The double of an integer sum, as its text reads.
    double integer_sum_value(const Entry& x) {
        if (x.big == held_mark) return value_of(held_coef(x));
        if (x.big < 0) return static_cast<double>(x.isum);
        if (x.wide) return integer_value(wide_mpz(wide_[static_cast<size_t>(x.big)]));
        return integer_value(sums_[static_cast<size_t>(x.big)]);
    }

    Wide& new_wide(Entry& x, const Wide& first) {
        x.wide = true;
        x.big = static_cast<int32_t>(wide_used_);
        if (wide_used_ == wide_room_) {
            // Room doubles, left unwritten until used; the room of earlier
            // steps serves the later ones.
            const size_t room = std::max<size_t>(1024, 2 * wide_room_);
            auto more = std::make_unique_for_overwrite<Wide[]>(room);
            std::copy(wide_.get(), wide_.get() + wide_used_, more.get());
            wide_ = std::move(more);
            wide_room_ = room;
        }
        Wide& w = wide_[wide_used_++];
        w = first;
        return w;
    }

    // A sum past 64 bits: the GMP integers of earlier steps are reused, so
    // that their limbs are allocated once.
    mpz_class& new_sum(Entry& x) {
        x.wide = false;
        x.big = static_cast<int32_t>(sums_used_);
        if (sums_used_ == sums_.size()) sums_.emplace_back();
        return sums_[sums_used_++];
    }

    // A new entry is written in place, field by field: a whole one built
    // aside and copied in is read back before its parts are stored.
    void add_entry(const Raw& r, const Coef& v, uint16_t deg, bool real_constant) {
        Entry& x = entries_.emplace_back();
        x.m = r.m;
        x.place = r.place;
        x.deg = deg;
        x.real_constant = real_constant;
        x.wide = false;
        x.big = -1;
        x.dsum = 0.0;
        if (v.real) {
            x.isum = 0;
            x.dsum = v.r;
        } else if (v.big) {
            // added to only if another term meets it: no copy before
            x.big = held_mark;
            x.held = v.z;
        } else {
            x.isum = v.i;
        }
    }

    // Equal bodies of opposite sign cancel pairwise, earliest first: each term
    // meets the earliest term of its body still waiting, if that one has the
    // other sign.
    bool cancel() {
        std::unordered_map<Body, std::vector<uint32_t>, BodyHash> waiting;
        std::vector<char> gone(raws_.size(), 0);
        std::unordered_map<Body, size_t, BodyHash> head;
        std::map<mpz_class, uint64_t> bigs;
        for (uint32_t j = 0; j < raws_.size(); ++j) {
            const Raw& r = raws_[j];
            FactorKey k1 = factor_key(r.a, bigs), k2 = factor_key(r.b, bigs);
            if (k2 < k1) std::swap(k1, k2);
            auto& q = waiting[Body{r.m, k1, k2}];
            size_t& h = head[Body{r.m, k1, k2}];
            if (h < q.size() && raws_[q[h]].negative != r.negative) {
                gone[q[h]] = gone[j] = 1;
                ++h;
            } else {
                q.push_back(j);
            }
        }
        for (size_t j = 0; j < raws_.size(); ++j)
            if (!gone[j] && !combine(raws_[j])) return false;
        return true;
    }

    [[gnu::always_inline]] bool combine(const Raw& r) {
        Coef v;
        if (r.a && r.b) {
            if (!read_pair(*r.a, *r.b, v, bigs_, scratch_)) return false;
        } else if (r.a || r.b) {
            // The sign of the product stands in front of its one number.
            v = *(r.a ? r.a : r.b);
            if (v.negative() != r.negative) v = negated(v, bigs_);
        } else {
            v = integer(r.negative ? -1 : 1);
        }
        if (r.deg == 0) {
            // Constants are computed but never combined.
            add_entry(r, v, 0, v.real);
            return true;
        }
        const uint32_t at = use_dense_ ? find_dense(r.place) : find(r.m);
        if (at == none) {
            const auto index = static_cast<uint32_t>(entries_.size());
            if (use_dense_) {
                dense_[r.place] = (static_cast<uint32_t>(dense_stamp_) << 24) | index;
            } else {
                insert(r.m, index);
            }
            add_entry(r, v, r.deg, false);
            return true;
        }
        Entry& acc = entries_[at];
        if (v.real) {
            acc.dsum += v.r;
        } else if (acc.big >= 0) {
            if (acc.wide && wide_fits(v)) {
                wide_add(wide_[static_cast<size_t>(acc.big)], v);
                return true;
            }
            if (acc.wide) {
                const mpz_class first = wide_mpz(wide_[static_cast<size_t>(acc.big)]);
                new_sum(acc) = first;
            }
            mpz_class& sum = sums_[static_cast<size_t>(acc.big)];
            const ZView z(v);
            mpz_add(sum.get_mpz_t(), sum.get_mpz_t(), z.get());
        } else if (acc.big == held_mark) {
            const Coef first = held_coef(acc);
            if (wide_fits(first) && wide_fits(v)) {
                wide_add(new_wide(acc, to_wide(first)), v);
                return true;
            }
            const ZView a(first), z(v);
            mpz_class& sum = new_sum(acc);
            mpz_add(sum.get_mpz_t(), a.get(), z.get());
        } else if (long long sum = 0; !v.big && !__builtin_add_overflow(acc.isum, v.i, &sum)) {
            acc.isum = sum;
        } else if (wide_fits(v)) {
            // Past 64 bits the sum goes on in four limbs, or exactly in GMP.
            wide_add(new_wide(acc, to_wide(integer(acc.isum))), v);
        } else {
            const ZView z(v);
            mpz_class& big = new_sum(acc);
            big = static_cast<long>(acc.isum);
            mpz_add(big.get_mpz_t(), big.get_mpz_t(), z.get());
        }
        return true;
    }

    static constexpr uint32_t none = UINT32_MAX;

    uint32_t find_dense(uint32_t place) const {
        const uint32_t x = dense_[place];
        return (x >> 24) == dense_stamp_ ? x & (dense_index_most - 1) : none;
    }

    uint32_t find(Mono m) const {
        for (size_t s = mono_hash(m) & mask_;; s = (s + 1) & mask_) {
            const Slot& x = slots_[s];
            if (x.stamp != stamp_) return none;
            if (x.key == m) return x.index;
        }
    }

    void insert(Mono m, uint32_t index) {
        if (2 * (used_ + 1) > slots_.size()) grow();
        place(m, index);
    }

    void place(Mono m, uint32_t index) {
        size_t s = mono_hash(m) & mask_;
        while (slots_[s].stamp == stamp_)
            s = (s + 1) & mask_;
        slots_[s] = {m, stamp_, index};
        ++used_;
    }

    void resize(size_t n) {
        slots_.assign(n, Slot{});
        mask_ = n - 1;
        used_ = 0;
    }

    void grow() {
        resize(slots_.size() * 2);
        ++stamp_;
        for (uint32_t i = 0; i < entries_.size(); ++i)
            if (entries_[i].deg != 0) place(entries_[i].m, i);
    }

    BigStore& bigs_;
    std::vector<mpz_class> sums_;  // the integer sums past 64 bits, sums_used_ of them this step
    size_t sums_used_ = 0;
    // the sums past 64 bits within four limbs, wide_used_ of them this step
    std::unique_ptr<Wide[]> wide_;
    size_t wide_room_ = 0;
    size_t wide_used_ = 0;
    mpz_class scratch_;
    bool may_cancel_ = false;
    size_t name_most_ = 0;
    std::vector<Entry> entries_;
    std::vector<Raw> raws_;
    // One probe reads one line: the key, the step that wrote it, the entry.
    struct Slot {
        Mono key = 0;
        uint32_t stamp = 0;
        uint32_t index = 0;
    };
    std::vector<Slot> slots_;
    // With few enough monomials possible, a table with a place for each:
    // the step that wrote it above, the entry below.
    // Four bytes a place, so that more of the table stays in the cache.
    static constexpr uint32_t dense_index_most = uint32_t{1} << 24;
    std::vector<uint32_t> dense_;
    uint8_t dense_stamp_ = 0;
    bool use_dense_ = false;
    uint32_t stamp_ = 0;
    size_t mask_ = 0;
    size_t used_ = 0;
};

bool is_identifier(std::string_view t) {
    if (t.empty() || !(is_alpha(t[0]) || t[0] == '_')) return false;
    for (char c : t)
        if (!(is_alnum(c) || c == '_')) return false;
    // A name that reads as a number would join a coefficient's run.
    return numdchk(t) <= num_other;
}

// A literal that stands as the text route writes it: a decimal integer
// without leading zeros or a real in the 14-digit exponent form.
bool literal(std::string_view t, Coef& c, BigStore& bigs) {
    const NumClass cls = numdchk(t);
    if (cls != num_integer && cls != num_real) return false;
    if (t.empty() || !is_digit(t[0])) return false;
    if (cls == num_integer) {
        mpz_class v;
        if (!read_integer(t, v) || integer_text(v) != t) return false;
        c = bigs.make(v);
        return true;
    }
    if (!from_value(atof(t), c)) return false;
    return c.real && coef_real_text(c.r) == t;
}

unsigned lane(Mono m, size_t id) {
    return static_cast<unsigned>(m >> (lane_bits * id)) & 0xFFu;
}

// A factor whose products with itself the multinomial theorem writes as they
// are multiplied out: integer coefficients, at most one constant, and a name
// of its own in each other term. Then no two products of its terms meet but
// those of the same terms, so nothing combines but what the multinomial
// coefficients count, and all products that meet have one sign: none cancel.
bool power_base(const Poly& p) {
    // each term but a constant has a name of its own
    if (p.blank || p.power != 0 || p.t.size() < 2 || p.t.size() > max_names + 1) return false;
    int constants = 0;
    unsigned holders[max_names] = {};
    for (const Term& t : p.t) {
        if (t.c.real) return false;
        if (t.constant() && ++constants > 1) return false;
        for (size_t id = 0; id < max_names; ++id)
            holders[id] += lane(t.m, id) != 0;
    }
    for (const Term& t : p.t) {
        bool own = t.constant();
        for (size_t id = 0; id < max_names && !own; ++id)
            own = lane(t.m, id) != 0 && holders[id] == 1;
        if (!own) return false;
    }
    return true;
}

bool same_integer(const Coef& a, const Coef& b) {
    if (a.real || b.real || a.big != b.big) return false;
    if (!a.big) return a.i == b.i;
    const auto n = static_cast<mp_size_t>(a.z[0]);
    return n == static_cast<mp_size_t>(b.z[0]) &&
           std::equal(a.z + 1, a.z + 1 + (n < 0 ? -n : n), b.z + 1);
}

bool same_terms(const Poly& a, const Poly& b) {
    if (&a == &b) return true;
    if (a.t.size() != b.t.size()) return false;
    for (size_t i = 0; i < a.t.size(); ++i) {
        const Term &x = a.t[i], &y = b.t[i];
        if (x.m != y.m || x.deg != y.deg || x.place != y.place || !same_integer(x.c, y.c))
            return false;
    }
    return true;
}

// An operand as a power of a base: a power not written out, a base by
// itself, or nothing.
struct PowerOf {
    const Poly* base = nullptr;
    int e = 0;
};

PowerOf power_of(const Poly& p) {
    if (p.power > 0) return {p.base.get(), p.power};
    if (power_base(p)) return {&p, 1};
    return {};
}

// C(e + n - 1, n - 1), the number of terms of the e-th power of n terms that
// stay apart, as far as 2^62.
constexpr uint64_t count_most = uint64_t{1} << 62;
uint64_t power_terms(size_t n, int e) {
    unsigned __int128 c = 1;
    for (size_t j = 1; j < n; ++j) {
        c = c * (static_cast<unsigned>(e) + j) / j;
        if (c >= count_most) return count_most;
    }
    return static_cast<uint64_t>(c);
}

// C(e + n - 1, k) as a double.
double choose_value(size_t n, int e, size_t k) {
    double c = 1;
    for (size_t j = 1; j <= k; ++j)
        c = c *
            (static_cast<double>(e) + static_cast<double>(n) - 1 - static_cast<double>(k) +
             static_cast<double>(j)) /
            static_cast<double>(j);
    return c;
}

// No less than the text bound of a power once written: its coefficients are
// at most (sum of |c_i|)^e, and its name factors are counted exactly (the
// exponent of term i summed over all terms is C(e + n - 1, n)).
double power_bound_most(const PowerOf& p, size_t name_most) {
    if (p.e == 1) return static_cast<double>(p.base->text_bound());
    const size_t n = p.base->t.size();
    double magnitudes = 0, degrees = 0;
    for (const Term& t : p.base->t) {
        magnitudes += std::fabs(value_of(t.c));
        degrees += t.deg;
    }
    const double bits = p.e * std::log2(magnitudes) + 2;
    const double coef =
        std::max(static_cast<double>(coef_text_most), (std::floor(bits / 64) + 1) * 20 + 3);
    const double names = choose_value(n, p.e, n) * degrees * static_cast<double>(name_most + 1);
    return (choose_value(n, p.e, n - 1) * (1 + coef) + names) * 1.001 + 64;
}

// The terms of a power as they come, into a poly.
class PowerWriter final : public PowerSink {
  public:
    PowerWriter(const Poly& base, Poly& out, BigStore& bigs)
        : base_(base), out_(out), bigs_(bigs) {}

    void term(const PowerTerm& p) override {
        Term& t = out_.t.emplace_back();
        for (size_t i = 0; i < base_.t.size(); ++i) {
            const auto a = static_cast<unsigned>(p.exponents[i]);
            const Term& b = base_.t[i];
            t.m += Mono{a} * b.m;
            t.place += a * b.place;
            t.deg = static_cast<uint16_t>(t.deg + a * b.deg);
        }
        t.c = bigs_.make(p.limbs, p.size);
        out_.note_last();
    }

  private:
    const Poly& base_;
    Poly& out_;
    BigStore& bigs_;
};

class TermExpander {
  public:
    TermExpander(const ResolutionTable& table, int rows, const ExpandLimits& limits,
                 TermRoute& route)
        : table_(table), rows_(rows), limits_(limits), route_(route), comb_(bigs_) {}

    bool run(std::string& out);

  private:
    bool collect_names();
    bool leaf(const SlotView& slot, Poly& p);
    bool evaluate(char op, Poly& a, Poly& b, bool numeric, Poly& r);
    bool product(const Poly& a, const Poly& b, Poly& r);
    enum class PowerStep { raised, declined, failed };
    PowerStep power_product(Poly& a, Poly& b, Poly& r);
    void write_out(Poly& p);
    bool concat(const Poly& a, const Poly& b, bool negate_b, Poly& r);
    void write(const Poly& p, std::string& out);

    const ResolutionTable& table_;
    const int rows_;
    const ExpandLimits limits_;
    TermRoute& route_;
    std::vector<std::string> names_;
    size_t name_most_ = 0;
    BigStore bigs_;
    Combiner comb_;
    // A name's exponent never exceeds the number of its leaves, so the
    // monomials have places of mixed radix when their product is small.
    std::vector<uint32_t> stride_;
    size_t dense_ = 0;
};

bool TermExpander::collect_names() {
    for (int k = 0; k < rows_; ++k) {
        const RowView row = decode_row(table_, k);
        for (const std::string_view t : {row.left.text, row.right.text}) {
            if (is_identifier(t)) names_.emplace_back(t);
        }
    }
    std::sort(names_.begin(), names_.end());
    names_.erase(std::unique(names_.begin(), names_.end()), names_.end());
    if (names_.size() > max_names) return false;
    for (const auto& n : names_)
        name_most_ = std::max(name_most_, n.size());

    std::vector<size_t> leaves(names_.size(), 0);
    for (int k = 0; k < rows_; ++k) {
        const RowView row = decode_row(table_, k);
        for (const std::string_view t : {row.left.text, row.right.text}) {
            const auto at = std::lower_bound(names_.begin(), names_.end(), t);
            if (at != names_.end() && *at == t) ++leaves[static_cast<size_t>(at - names_.begin())];
        }
    }
    // The first name has the largest stride: terms come in an order near
    // descending powers of the first names, and their places then run in
    // step through the table instead of leaping across it.
    stride_.assign(names_.size(), 0);
    size_t places = 1;
    for (size_t id = names_.size(); id-- > 0;) {
        stride_[id] = static_cast<uint32_t>(places);
        places *= leaves[id] + 1;
        if (places > dense_most) {
            places = 0;
            break;
        }
    }
    dense_ = places;
    if (dense_ == 0) std::fill(stride_.begin(), stride_.end(), 0);
    return true;
}

bool TermExpander::leaf(const SlotView& slot, Poly& p) {
    const std::string_view text = slot.text;
    p = Poly{};
    p.name_most = name_most_;
    if (text.empty()) {
        // solved types the empty operand either way
        p.blank = true;
        return slot.is_operand();
    }
    if (slot.kind == SlotKind::name) {
        if (!is_identifier(text)) return false;
        const size_t id = static_cast<size_t>(std::lower_bound(names_.begin(), names_.end(), text) -
                                              names_.begin());
        Term t;
        t.m = Mono{1} << (lane_bits * id);
        t.place = stride_[id];
        t.deg = 1;
        t.c = integer(1);
        p.push(t);
        return true;
    }
    if (slot.kind != SlotKind::number) return false;
    Term t;
    if (!literal(text, t.c, bigs_)) return false;
    // A zero literal adds nothing and annihilates every product.
    if (t.c.zero()) return true;
    p.push(t);
    return true;
}

bool TermExpander::product(const Poly& a, const Poly& b, Poly& r) {
    if (a.maxdeg + b.maxdeg > max_degree) return false;
    // The raw product's text, its terms and their factors must stay within
    // the bounds the text route checks.
    const size_t na = a.t.size(), nb = b.t.size();
    const size_t raw_bound = na * b.bound + nb * a.bound + 2;
    if (raw_bound + 64 >= limits_.slot) return false;
    if (na * nb + 2 >= limits_.nterms) return false;
    if (static_cast<size_t>(a.maxdeg + b.maxdeg) + 4 >= limits_.nterms) return false;

    comb_.begin((a.pos && a.neg) || (b.pos && b.neg), name_most_, dense_, na * nb);
    for (const Term& x : a.t) {
        const Coef* cx = x.has_number() ? &x.c : nullptr;
        const bool xn = x.neg;
        for (const Term& y : b.t) {
            const Coef* cy = y.has_number() ? &y.c : nullptr;
            if (!comb_.add({x.m + y.m, x.place + y.place, static_cast<uint16_t>(x.deg + y.deg), cx,
                            cy, xn != y.neg}))
                return false;
        }
    }
    return comb_.finish(r);
}

// a * b for two powers of one base, left unwritten as a power with the sum
// of the exponents while every check of the product multiplied out would
// pass: failed where it fails on the counts, declined (both operands
// written out) where a length check needs the written terms, and declined
// for operands that are no powers of one base.
TermExpander::PowerStep TermExpander::power_product(Poly& a, Poly& b, Poly& r) {
    if (!route_.powers) return PowerStep::declined;
    const PowerOf x = power_of(a), y = power_of(b);
    if (!x.base || !y.base || !same_terms(*x.base, *y.base)) return PowerStep::declined;
    const Poly& base = *x.base;
    const size_t n = base.t.size();
    // evaluate's and product's checks, on the exact counts
    const size_t maxdeg = static_cast<size_t>(x.e + y.e) * base.maxdeg;
    if (maxdeg > max_degree) return PowerStep::failed;
    const uint64_t na = power_terms(n, x.e), nb = power_terms(n, y.e);
    if (static_cast<unsigned __int128>(na) * nb + 2 >= limits_.nterms) return PowerStep::failed;
    if (maxdeg + 4 >= limits_.nterms) return PowerStep::failed;
    // ... and on lengths no shorter than the texts'
    const double ba = power_bound_most(x, name_most_), bb = power_bound_most(y, name_most_);
    const auto slot = static_cast<double>(limits_.slot);
    if (ba + bb + 64 >= slot ||
        static_cast<double>(na) * bb + static_cast<double>(nb) * ba + 66 >= slot) {
        write_out(a);
        write_out(b);
        return PowerStep::declined;
    }
    Poly p;
    p.name_most = name_most_;
    p.base = a.power > 0 ? a.base : b.power > 0 ? b.base : std::make_shared<Poly>(a);
    p.power = x.e + y.e;
    p.maxdeg = static_cast<uint16_t>(maxdeg);
    r = std::move(p);
    return PowerStep::raised;
}

// A power left unwritten gets its terms.
void TermExpander::write_out(Poly& p) {
    if (p.power == 0) return;
    const Poly& base = *p.base;
    Poly r;
    r.name_most = name_most_;
    r.t = comb_.spare_terms(power_terms(base.t.size(), p.power));
    std::vector<mpz_class> coefs;
    for (const Term& t : base.t)
        coefs.push_back(as_mpz(t.c));
    PowerWriter writer(base, r, bigs_);
    multinomial_terms(coefs, p.power, writer);
    ++route_.powers_raised;
    p = std::move(r);
}

// a followed by b (negated for a difference), normalised.
bool TermExpander::concat(const Poly& a, const Poly& b, bool negate_b, Poly& r) {
    if (a.text_bound() + b.text_bound() + 64 >= limits_.slot) return false;
    if (a.t.size() + b.t.size() + 2 >= limits_.nterms) return false;
    const bool bpos = negate_b ? b.neg : b.pos, bneg = negate_b ? b.pos : b.neg;
    comb_.begin((a.pos || bpos) && (a.neg || bneg), name_most_, dense_, a.t.size() + b.t.size());
    std::vector<Term> flipped;
    const std::vector<Term>* bt = &b.t;
    if (negate_b) {
        flipped = b.t;
        for (Term& t : flipped) {
            t.c = negated(t.c, bigs_);
            t.neg = !t.neg;
        }
        bt = &flipped;
    }
    for (const std::vector<Term>* side : {&a.t, bt}) {
        for (const Term& x : *side) {
            if (!comb_.add({x.m, x.place, x.deg, x.has_number() ? &x.c : nullptr, nullptr, x.neg}))
                return false;
        }
    }
    return comb_.finish(r);
}

bool TermExpander::evaluate(char op, Poly& a, Poly& b, bool numeric, Poly& r) {
    if (op == '*') {
        switch (power_product(a, b, r)) {
            case PowerStep::raised:
                return true;
            case PowerStep::failed:
                return false;
            case PowerStep::declined:
                break;
        }
    }
    write_out(a);
    write_out(b);
    if (b.blank) return false;
    if (a.text_bound() + b.text_bound() + 64 >= limits_.slot) return false;
    if (numeric && a.is_number() && b.is_number()) {
        const Coef x = a.t.empty() ? integer(0) : a.t[0].c;
        const Coef y = b.t.empty() ? integer(0) : b.t[0].c;
        Term t;
        if (x.integral() && y.integral()) {
            // only + - * come here (see the table check), on integers exactly
            const mpz_class p = as_mpz(x), q = as_mpz(y);
            t.c = bigs_.make(op == '+'   ? mpz_class(p + q)
                             : op == '-' ? mpz_class(p - q)
                                         : mpz_class(p * q));
        } else {
            double v = 0.0;
            apply_arith(op, value_of(x), value_of(y), v);
            if (!from_value(v, t.c)) return false;
        }
        r = Poly{};
        r.name_most = name_most_;
        if (!t.c.zero()) r.push(t);
        return true;
    }
    if (a.blank && op != '-') return false;
    switch (op) {
        case '*':
            if (a.is_single(-1)) return concat(Poly{}, b, true, r);
            if (b.is_single(-1)) return concat(Poly{}, a, true, r);
            if (a.is_single(1)) return concat(Poly{}, b, false, r);
            if (b.is_single(1)) return concat(Poly{}, a, false, r);
            return product(a, b, r);
        case '+':
            return concat(a, b, false, r);
        default:
            return concat(a, b, true, r);
    }
}

// The text of a seq, written through a pointer into room that grows in
// step with it, so that no page is touched before its text is written: each
// name's factors are one piece of a prepared run "*x*x*x...", an integer
// goes through std::to_chars or magnitude_digits straight into the text.
class SeqText {
  public:
    SeqText(const std::vector<std::string>& names, size_t maxdeg, size_t name_most,
            std::string& out, size_t expected)
        : names_(names), name_most_(name_most), out_(out) {
        for (const auto& n : names_) {
            std::string run;
            run.reserve(maxdeg * (n.size() + 1));
            for (size_t j = 0; j < maxdeg; ++j)
                run.append(1, '*').append(n);
            runs_.push_back(std::move(run));
        }
        out_.clear();
        out_.reserve(expected);
        large_pages(out_.data(), out_.capacity());
    }

    void term(const Term& t) {
        char* at = room(coef_text_bound(t.c), t.deg);
        const bool number = t.has_number();
        if (!number) {
            *at++ = t.neg ? '-' : '+';
        } else if (t.c.real) {
            const std::string c = coef_real_text(t.c.r);
            if (c[0] != '-') *at++ = '+';
            at = std::copy(c.begin(), c.end(), at);
        } else if (t.c.big) {
            at = big_integer(at, t.c.z + 1, static_cast<mp_size_t>(t.c.z[0]));
        } else {
            at = machine_integer(at, t.c.i);
        }
        done(name_factors(at, t.m, !number));
    }

    // A term of a power as it comes, its integer coefficient in limbs: the
    // text its term would write once in a poly.
    void term(Mono m, uint16_t deg, const mp_limb_t* limbs, mp_size_t size) {
        const mp_size_t n = size < 0 ? -size : size;
        char* at = room(static_cast<size_t>(n) * 20 + 3, deg);
        const bool machine = n == 1 && limbs[0] <= static_cast<mp_limb_t>(LLONG_MAX);
        const bool number = deg == 0 || !(n == 1 && limbs[0] == 1);
        if (!number) {
            *at++ = size < 0 ? '-' : '+';
        } else if (machine) {
            const auto v = static_cast<long long>(limbs[0]);
            at = machine_integer(at, size < 0 ? -v : v);
        } else {
            at = big_integer(at, limbs, size);
        }
        done(name_factors(at, m, !number));
    }

    void finish() { out_.resize(used_); }

  private:
    // Room at the end of the text for a term with a coefficient text of at
    // most coef bytes and its sign.
    char* room(size_t coef, uint16_t deg) {
        const size_t most = 1 + coef + 2 * coef_text_most + deg * (name_most_ + 1);
        // in steps, within the room reserved while that lasts
        if (out_.size() - used_ < most) {
            const size_t step = std::min(out_.size() + grow_by, out_.capacity());
            out_.resize(std::max(used_ + most, step));
        }
        return out_.data() + used_;
    }
    void done(char* at) { used_ = static_cast<size_t>(at - out_.data()); }

    static char* machine_integer(char* at, long long v) {
        if (v >= 0) *at++ = '+';
        return std::to_chars(at, at + coef_text_most, v).ptr;
    }
    static char* big_integer(char* at, const mp_limb_t* limbs, mp_size_t size) {
        *at++ = size < 0 ? '-' : '+';
        return magnitude_digits(at, limbs, size < 0 ? -size : size);
    }

    char* name_factors(char* at, Mono m, bool first) const {
        for (size_t id = 0; id < names_.size(); ++id) {
            const size_t n = lane(m, id);
            if (n == 0) continue;
            // The first factor of a term without a number has no '*'.
            const size_t skip = first ? 1 : 0;
            const size_t len = n * (names_[id].size() + 1) - skip;
            std::memcpy(at, runs_[id].data() + skip, len);
            at += len;
            first = false;
        }
        return at;
    }

    static constexpr size_t grow_by = size_t{1} << 18;
    const std::vector<std::string>& names_;
    const size_t name_most_;
    std::string& out_;
    std::vector<std::string> runs_;
    size_t used_ = 0;
};

// The terms of a power as they come, into a seq's text.
class PowerText final : public PowerSink {
  public:
    PowerText(const Poly& base, SeqText& text) : base_(base), text_(text) {}

    void term(const PowerTerm& p) override {
        Mono m = 0;
        unsigned deg = 0;
        for (size_t i = 0; i < base_.t.size(); ++i) {
            const auto a = static_cast<unsigned>(p.exponents[i]);
            m += Mono{a} * base_.t[i].m;
            deg += a * base_.t[i].deg;
        }
        text_.term(m, static_cast<uint16_t>(deg), p.limbs, p.size);
    }

  private:
    const Poly& base_;
    SeqText& text_;
};

void TermExpander::write(const Poly& p, std::string& out) {
    if (p.power == 0 && p.t.empty()) {
        out.assign(1, '0');
        return;
    }
    if (p.power == 0) {
        SeqText text(names_, p.maxdeg, name_most_, out, p.bound + 2 * coef_text_most);
        for (const Term& t : p.t)
            text.term(t);
        text.finish();
        return;
    }
    // A power at the root is written as its terms come, without a poly.
    const PowerOf x = power_of(p);
    const double most = std::min(power_bound_most(x, name_most_), static_cast<double>(limits_.buf));
    SeqText text(names_, p.maxdeg, name_most_, out, static_cast<size_t>(most));
    std::vector<mpz_class> coefs;
    for (const Term& t : p.base->t)
        coefs.push_back(as_mpz(t.c));
    PowerText sink(*p.base, text);
    multinomial_terms(coefs, p.power, sink);
    ++route_.powers_raised;
    text.finish();
}

bool TermExpander::run(std::string& out) {
    if (rows_ < 1 || rows_ > table_.capacity()) return false;
    if (!collect_names()) return false;

    // Which slots receive a row's value; every other slot is a leaf.
    std::vector<char> left_in(static_cast<size_t>(rows_), 0), right_in(left_in);
    for (int k = 0; k < rows_; ++k) {
        const RowView row = decode_row(table_, k);
        const int p = row.parent;
        if ((k == 0) != (p < 0) || p >= k) return false;
        if (k > 0) {
            if (row.side == RowSide::none) return false;
            (row.side == RowSide::left ? left_in : right_in)[static_cast<size_t>(p)] = 1;
        }
        const char op = row.op;
        if (row.single || (op != '*' && op != '+' && op != '-')) return false;
    }
    for (int k = 0; k < rows_; ++k) {
        const RowView row = decode_row(table_, k);
        if (!left_in[static_cast<size_t>(k)] && !row.left.is_operand()) return false;
        if (!right_in[static_cast<size_t>(k)] && !row.right.is_operand()) return false;
    }

    std::vector<Poly> lv(static_cast<size_t>(rows_)), rv(lv);
    Poly r;
    size_t live_blocks = 1;
    for (int k = rows_ - 1; k >= 0; --k) {
        const size_t row = static_cast<size_t>(k);
        const RowView v = decode_row(table_, k);
        const bool lin = left_in[row], rin = right_in[row];
        if (!lin && !leaf(v.left, lv[row])) return false;
        if (!rin && !leaf(v.right, rv[row])) return false;
        // A delivered value is typed a number, as deliver_value does.
        const bool numeric =
            (lin || v.left.kind == SlotKind::number) && (rin || v.right.kind == SlotKind::number);
        if (!evaluate(v.op, lv[row], rv[row], numeric, r)) return false;
        comb_.give_back(std::move(lv[row].t));
        comb_.give_back(std::move(rv[row].t));
        lv[row] = Poly{};
        rv[row] = Poly{};
        if (k == 0) break;
        const size_t parent = static_cast<size_t>(v.parent);
        (v.side == RowSide::left ? lv : rv)[parent] = std::move(r);
        // Once the store holds twice what the values still waiting need, it
        // keeps only theirs.
        if (bigs_.blocks() > 2 * live_blocks + 2) {
            bigs_.compact([&](auto fix) {
                for (auto* side : {&lv, &rv})
                    for (Poly& p : *side) {
                        for (Term& t : p.t)
                            fix(t.c);
                        if (p.base)
                            for (Term& t : p.base->t)
                                fix(t.c);
                    }
            });
            live_blocks = bigs_.blocks();
        }
    }
    write(r, out);
    return out.size() < limits_.buf;
}

}  // namespace

bool expand_terms(const ResolutionTable& table, int rows, const ExpandLimits& limits,
                  std::string& out, TermRoute* route) {
    TermRoute plain;
    TermExpander x(table, rows, limits, route ? *route : plain);
    return x.run(out);
}

}  // namespace qv
