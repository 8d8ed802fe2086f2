// The invoice list page (25 rows and the count of all matching rows, with and without a search
// text) over 100,000 invoices and 300,000 lines: through the SQL command set (lock, pool, bind,
// run, decode to JSON) against the same statements on the bare SQLite C API. Target: at most 1.25x.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>

#include "figure_report.h"
#include "migrations.h"
#include "read_row.h"
#include "schema/sql_command_set.h"

namespace {

// fixtureIsComplete compares only the invoice and line counts with these constants. Changing
// kInvoices or kLinesPerInvoice therefore rebuilds the file, but changing kContacts alone does
// not.
constexpr int kContacts = 2000;
constexpr int kInvoices = 100000;
constexpr int kLinesPerInvoice = 3;
constexpr double kPageSize = 25;
// buildFixture creates the schema through kUrl and then writes rows through kFile, so the two must
// name the same database file.
constexpr char kUrl[] = "sqlite:bench_sql_list.db";
// Bound to both LIKE placeholders, it matches any number or display name that contains "77", such
// as INV-000770.
constexpr char kSearch[] = "%77%";

// A tax-inclusive line counts its discounted price as it is; any other line adds its tax. For
// example, quantity 2, unit price 10, discount 5 and tax 15 give 19 inclusive and 2 × 10 × 0.95 ×
// 1.15 = 21.85 otherwise.
const std::string kLineAmount =
    "CASE li.is_tax_inclusive WHEN 1 THEN li.quantity * li.unit_price * (1 - li.discount_percent/100.0) "
    "ELSE li.quantity * li.unit_price * (1 - li.discount_percent/100.0) * (1 + li.tax_rate/100.0) END";
// The LEFT JOIN keeps invoices with no matching contact. Their display_name is NULL, so in a
// search only their number can match.
const std::string kFrom = " FROM invoices i LEFT JOIN contacts c ON c.id = i.contact_id WHERE i.status != 'void'";
const std::string kSearchCondition = " AND (i.number LIKE ? OR c.display_name LIKE ?)";

// Placeholders run in this order: the two search texts if present, then LIMIT, then OFFSET.
// listValues and runBare bind in the same order.
std::string pageQuery(bool search) {
  return "SELECT i.id, i.number, COALESCE(c.display_name, '—') as display_name, i.issue_date, i.due_date, "
         "i.status, i.currency, COALESCE((SELECT SUM(" +
         kLineAmount +
         ") FROM line_items li WHERE li.invoice_id = i.id), 0) as total, "
         "COALESCE((SELECT SUM(p.amount) FROM payments p WHERE p.invoice_id = i.id), 0) as amount_paid" +
         kFrom + (search ? kSearchCondition : "") + " ORDER BY i.issue_date DESC LIMIT ? OFFSET ?";
}

// The count shares the page query's FROM and search condition, so its total covers exactly the
// rows that the page query pages through.
std::string countQuery(bool search) { return "SELECT COUNT(*) as total" + kFrom + (search ? kSearchCondition : ""); }

const std::filesystem::path kDirectory = QUORVEX_BENCH_DIR;
const std::filesystem::path kFile = kDirectory / "bench_sql_list.db";

// Deterministic pseudo-random numbers, so every fixture is the same.
struct Random {
  // The state must start nonzero: each shift-xor of zero gives zero, so a zero state would never
  // change.
  unsigned long long state = 88172645463325252ull;
  unsigned long long next() {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  }
  // n must be positive. The result lies in [0, n).
  int below(int n) { return static_cast<int>(next() % static_cast<unsigned long long>(n)); }
};

// ROW and DONE count as success so that one helper can wrap prepare, step and exec alike. Any
// other code prints the message and ends the process.
void check(int rc, sqlite3* db, const char* what) {
  if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
    std::fprintf(stderr, "bench_sql_list: %s: %s\n", what, sqlite3_errmsg(db));
    std::exit(1);
  }
}

sqlite3_stmt* prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  check(sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr), db, sql.c_str());
  return statement;
}

// All inserts share one transaction, committed at the end. Every third invoice (i % 3 == 0) gets a
// payment, which makes 33,334 payments.
void insertRows(sqlite3* db) {
  Random random;
  const char* statuses[] = {"draft", "sent", "partiallyPaid", "paid", "overdue", "void"};
  sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
  sqlite3_stmt* contact =
      prepare(db, "INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES (?, ?, 'n', 'n')");
  for (int c = 0; c < kContacts; ++c) {
    const std::string id = "contact-" + std::to_string(c);
    const std::string name = "Customer " + std::to_string(c) + " Holdings";
    sqlite3_bind_text(contact, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(contact, 2, name.c_str(), -1, SQLITE_TRANSIENT);
    check(sqlite3_step(contact), db, "contact");
    // The reset lets the next round reuse the prepared statement; its bindings are overwritten
    // before the next step.
    sqlite3_reset(contact);
  }
  sqlite3_stmt* invoice =
      prepare(db,
              "INSERT INTO invoices (id, number, status, issue_date, due_date, contact_id, created_at, updated_at) "
              "VALUES (?, ?, ?, ?, ?, ?, 'n', 'n')");
  sqlite3_stmt* line = prepare(
      db,
      "INSERT INTO line_items (id, invoice_id, item_description, quantity, unit_price, tax_rate, "
      "is_tax_inclusive, discount_percent, sort_order, created_at) VALUES (?, ?, 'Item', ?, ?, ?, ?, ?, ?, 'n')");
  sqlite3_stmt* payment = prepare(
      db, "INSERT INTO payments (id, invoice_id, amount, date, created_at) VALUES (?, ?, ?, '2024-01-01', 'n')");
  for (int i = 0; i < kInvoices; ++i) {
    char number[16], date[16];
    std::snprintf(number, sizeof number, "INV-%06d", i);
    // Years 2015–2024, months 1–12 and days 1–28 make every date valid. The due date repeats the
    // issue date.
    std::snprintf(date, sizeof date, "%04d-%02d-%02d", 2015 + random.below(10), 1 + random.below(12),
                  1 + random.below(28));
    const std::string id = "invoice-" + std::to_string(i);
    const std::string contactId = "contact-" + std::to_string(random.below(kContacts));
    sqlite3_bind_text(invoice, 1, id.c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(invoice, 2, number, -1, SQLITE_TRANSIENT);
    // The status texts are string literals, so SQLITE_STATIC is enough for them.
    sqlite3_bind_text(invoice, 3, statuses[random.below(6)], -1, SQLITE_STATIC);
    sqlite3_bind_text(invoice, 4, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(invoice, 5, date, -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(invoice, 6, contactId.c_str(), -1, SQLITE_TRANSIENT);
    check(sqlite3_step(invoice), db, "invoice");
    sqlite3_reset(invoice);
    for (int l = 0; l < kLinesPerInvoice; ++l) {
      const std::string lineId = id + "-" + std::to_string(l);
      sqlite3_bind_text(line, 1, lineId.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(line, 2, id.c_str(), -1, SQLITE_TRANSIENT);
      // Quantities are 1–10, unit prices 0.00–999.99, tax 0 or 15, the inclusive flag 0 or 1, and
      // discounts 0, 5, 10 or 15.
      sqlite3_bind_double(line, 3, 1 + random.below(10));
      sqlite3_bind_double(line, 4, random.below(100000) / 100.0);
      sqlite3_bind_double(line, 5, random.below(2) ? 15.0 : 0.0);
      sqlite3_bind_int(line, 6, random.below(2));
      sqlite3_bind_double(line, 7, random.below(4) * 5.0);
      sqlite3_bind_int(line, 8, l);
      check(sqlite3_step(line), db, "line");
      sqlite3_reset(line);
    }
    // The fixture follows from the exact sequence of below() calls. Adding, removing or reordering
    // a draw here or above changes every later value.
    if (i % 3 == 0) {
      const std::string paymentId = "payment-" + std::to_string(i);
      sqlite3_bind_text(payment, 1, paymentId.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_text(payment, 2, id.c_str(), -1, SQLITE_TRANSIENT);
      sqlite3_bind_double(payment, 3, random.below(50000) / 100.0);
      check(sqlite3_step(payment), db, "payment");
      sqlite3_reset(payment);
    }
  }
  // The statements are finalized before COMMIT.
  for (sqlite3_stmt* statement : {contact, invoice, line, payment}) sqlite3_finalize(statement);
  check(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db, "commit");
}

// Opening read-only creates no file. The result is false when the file is absent, cannot be
// opened, or holds other counts, for example a schema with no rows.
bool fixtureIsComplete() {
  sqlite3* db = nullptr;
  bool complete = false;
  if (std::filesystem::exists(kFile) &&
      sqlite3_open_v2(kFile.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT (SELECT COUNT(*) FROM invoices) = ?1 AND (SELECT COUNT(*) FROM line_items) = ?2",
                           -1, &statement, nullptr) == SQLITE_OK) {
      sqlite3_bind_int(statement, 1, kInvoices);
      sqlite3_bind_int(statement, 2, kInvoices * kLinesPerInvoice);
      complete = sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_int(statement, 0) == 1;
    }
    sqlite3_finalize(statement);
  }
  sqlite3_close(db);
  return complete;
}

// Creates the database through the command set (so it holds the real schema) and fills it.
void buildFixture(sql::SqlCommandSet& commands) {
  if (fixtureIsComplete()) return;
  // The WAL and shared-memory companions are removed with the main file, so nothing stale is
  // applied to the new database.
  for (const char* suffix : {"", "-wal", "-shm"}) std::filesystem::remove(kFile.string() + suffix);
  std::fprintf(stderr, "bench_sql_list: building the fixture in %s\n", kFile.c_str());
  // The migrations are registered before load so that load creates the real schema.
  commands.registerMigrations(kUrl, brellin_lib::databaseMigrations());
  if (auto loaded = commands.load(kUrl); !loaded.ok()) {
    std::fprintf(stderr, "bench_sql_list: %s\n", loaded.error().c_str());
    std::exit(1);
  }
  sqlite3* db = nullptr;
  // The rows go in through a second, plain connection, which is opened read-write and not
  // read-only.
  check(sqlite3_open(kFile.c_str(), &db), db, "open");
  insertRows(db);
  sqlite3_close(db);
}

// The function-local static is built once, on first use, and never deleted; main releases its
// connections with closeAll(). The second load covers the case where buildFixture returned early
// without loading.
sql::SqlCommandSet& commandSet() {
  static sql::SqlCommandSet* commands = [] {
    sql::SqlCommandSetOptions options;
    options.configDirectory = [] { return sql::Result<std::filesystem::path>::Ok(kDirectory); };
    auto* set = new sql::SqlCommandSet(std::move(options));
    buildFixture(*set);
    if (auto loaded = set->load(kUrl); !loaded.ok()) {
      std::fprintf(stderr, "bench_sql_list: %s\n", loaded.error().c_str());
      std::exit(1);
    }
    return set;
  }();
  return *commands;
}

// Values follow the placeholder order. A paged search gives ["%77%", "%77%", 25, 0]; an unpaged
// count without search gives an empty array.
sql::Json listValues(bool search, bool paged) {
  sql::Json values = search ? sql::Json::array({kSearch, kSearch}) : sql::Json::array();
  if (paged) {
    values.push_back(kPageSize);
    values.push_back(0.0);
  }
  return values;
}

void BM_CommandSet(benchmark::State& state) {
  const bool search = state.range(0) != 0;
  sql::SqlCommandSet& commands = commandSet();
  const std::string page = pageQuery(search), count = countQuery(search);
  // The answers are text: their rows are counted once, outside the measured loop.
  if (auto first = commands.select(kUrl, page, listValues(search, true));
      !first.ok() || sql::Json::parse(first.value().json).size() != 25) {
    state.SkipWithError("query failed");
  }
  // Each iteration runs both the page query and the count, as one showing of the list page needs.
  for (auto _ : state) {
    auto rows = commands.select(kUrl, page, listValues(search, true));
    auto total = commands.select(kUrl, count, listValues(search, false));
    if (!rows.ok() || !total.ok()) state.SkipWithError("query failed");
    benchmark::DoNotOptimize(rows);
    benchmark::DoNotOptimize(total);
  }
}

// Binds, steps and reads every value of the same statements, with no JSON.
std::size_t runBare(sqlite3* db, const std::string& sql, bool search, bool paged) {
  sqlite3_stmt* statement = prepare(db, sql);
  int index = 1;
  if (search) {
    sqlite3_bind_text(statement, index++, kSearch, -1, SQLITE_STATIC);
    sqlite3_bind_text(statement, index++, kSearch, -1, SQLITE_STATIC);
  }
  if (paged) {
    sqlite3_bind_double(statement, index++, kPageSize);
    sqlite3_bind_double(statement, index++, 0.0);
  }
  std::size_t sink = 0;
  while (sqlite3_step(statement) == SQLITE_ROW) sink += readRow(statement);
  sqlite3_finalize(statement);
  return sink;
}

void BM_BareApi(benchmark::State& state) {
  const bool search = state.range(0) != 0;
  // Called only so that the fixture exists; the bare side then reads it through its own
  // connection.
  commandSet();  // the fixture
  sqlite3* db = nullptr;
  check(sqlite3_open_v2(kFile.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr), db, "open");
  const std::string page = pageQuery(search), count = countQuery(search);
  for (auto _ : state) {
    benchmark::DoNotOptimize(runBare(db, page, search, true));
    benchmark::DoNotOptimize(runBare(db, count, search, false));
  }
  sqlite3_close(db);
}

// Arg and ArgName give names such as BM_CommandSet/search:0, and UseRealTime adds /real_time;
// timeOf looks up exactly these names.
BENCHMARK(BM_CommandSet)->Arg(0)->Arg(1)->ArgName("search")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BareApi)->Arg(0)->Arg(1)->ArgName("search")->Unit(benchmark::kMillisecond)->UseRealTime();

// Prints the runs as usual and keeps their times for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Errored runs are not recorded, so their ratio later comes out as NaN.
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (!run.error_occurred) times_[run.benchmark_name()] = run.GetAdjustedRealTime();
    ConsoleReporter::ReportRuns(runs);
  }
  // A ratio that a failed or filtered-out run left without a time is reported as not measured.
  void reportRatios(bench::FigureReport& report) const {
    // Each ratio divides the command set's time per iteration by the bare API's time for the same
    // search setting.
    for (const char* search : {"search:0", "search:1"}) {
      report.ratio(std::string("invoice list page, ") + search + ": command set vs the bare API",
                   timeOf(std::string("BM_CommandSet/") + search) / timeOf(std::string("BM_BareApi/") + search), 1.25);
    }
  }

 private:
  // NaN makes FigureReport print "not measured" and count the figure as past its target.
  double timeOf(const std::string& name) const {
    auto found = times_.find(name + "/real_time");
    return found == times_.end() ? NAN : found->second;
  }

  std::map<std::string, double> times_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::FigureReport report;
  reporter.reportRatios(report);
  // If a filter ran no benchmark, this first call still builds or loads the fixture before
  // closing.
  commandSet().closeAll();
  benchmark::Shutdown();
  return report.exitStatus();
}
