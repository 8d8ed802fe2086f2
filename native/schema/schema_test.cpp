/*
 * Pins the initial migration's text and checks what it builds in a new database: table and index
 * order, column shapes, seed rows and defaults, a harmless second run, and a table of constraint
 * cases. The FreshDatabase fixture gives each test its own temporary directory and command set and
 * loads the database URL in SetUp, so every test starts from a newly created file. Its helpers
 * send queries through the same select and execute commands the page uses. The Constraints suite
 * builds on that fixture: it runs a case's setup statements, then the statement under test, then
 * checks the error text's start or the dump of a follow-up query.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "schema/checksum.h"
#include "schema/initial_schema.h"
#include "schema/test_support.h"

namespace sql::testing {
namespace {

using ::testing::StartsWith;

// Every database file carries this checksum of the schema text. If this test fails, the schema
// text was edited: restore it and put changes into a new migration instead.
TEST(SchemaText, ChecksumIsPinned) {
  // The expected value is the hex of a SHA-384 over the exact text, so any byte change, whitespace
  // included, alters it.
  EXPECT_EQ(toHex(sha384(schema::initialSchemaText())),
            "79247ee0b738d63fe668d83499e045fe8eaf64f6919768d159f69673c6cb4aa4c9543cd960c796c60e3009a7a62733d1");
}

// The size is checked with ASSERT so that the following lines never index an empty list; a second
// registered migration also fails here.
TEST(SchemaText, IsTheRegisteredMigration) {
  const auto migrations = brellin_lib::databaseMigrations();
  ASSERT_EQ(migrations.size(), 1u);
  EXPECT_EQ(migrations[0].version, 1);
  EXPECT_EQ(migrations[0].description, "initial_schema");
  EXPECT_EQ(migrations[0].kind, MigrationKind::kUp);
  EXPECT_EQ(migrations[0].sql, schema::initialSchemaText());
  EXPECT_THAT(migrations[0].sql, StartsWith("\nPRAGMA journal_mode=WAL;\n"));
  EXPECT_TRUE(migrations[0].sql.ends_with(";\n"));
}

// Members are built in declaration order, so directory_ exists before productCommandSet reads its
// path.
class FreshDatabase : public ::testing::Test {
 protected:
  // ASSERT ends the test when the load fails, so no helper below runs against a URL that was never
  // loaded.
  void SetUp() override { ASSERT_TRUE(commands_->load(kUrl).ok()); }
  // Rows come back as a JSON array of objects keyed by column name, which is why the tests read
  // fields such as row["name"]; values default to no bound parameters.
  Json rows(const std::string& query, const Json& values = Json::array()) {
    return answerOf(commands_->select(kUrl, query, values));
  }
  // The Result is returned unwrapped so callers can test ok() or read its error text; no values
  // are ever bound.
  Result<Json> execute(const std::string& query) { return commands_->execute(kUrl, query, Json::array()); }

  TemporaryDirectory directory_;
  std::unique_ptr<SqlCommandSet> commands_ = productCommandSet(directory_.path());
};

TEST_F(FreshDatabase, HoldsTheTablesIndexesAndSeedRowsInOrder) {
  Json tables = Json::array();
  // Ordering sqlite_schema by rowid gives the order in which the schema text creates the tables.
  for (const auto& row : rows("SELECT name FROM sqlite_schema WHERE type = 'table' ORDER BY rowid")) {
    tables.push_back(row["name"]);
  }
  EXPECT_EQ(tables, Json::parse(R"(["schema_migrations", "contacts", "categories", "products",
      "invoices", "quotes", "purchase_orders", "line_items", "payments", "expenses",
      "business_profile", "app_settings"])"));
  Json indexes = Json::array();
  // `sql IS NOT NULL` drops the automatic indexes SQLite builds for PRIMARY KEY and UNIQUE
  // constraints, which have no SQL text, leaving only the explicitly created ones.
  for (const auto& row :
       rows("SELECT name FROM sqlite_schema WHERE type = 'index' AND sql IS NOT NULL ORDER BY rowid")) {
    indexes.push_back(row["name"]);
  }
  EXPECT_EQ(indexes, Json::parse(R"(["idx_invoices_contact_id", "idx_invoices_status",
      "idx_quotes_contact", "idx_quotes_status", "idx_purchase_orders_vendor", "idx_line_items_invoice",
      "idx_line_items_quote", "idx_line_items_po", "idx_payments_invoice", "idx_expenses_category",
      "idx_expenses_vendor", "idx_contacts_role", "idx_products_category"])"));

  // Only categories and the two singleton tables hold seed rows; schema_migrations is left out of
  // this list.
  const std::vector<std::pair<std::string, int>> counts = {
      {"categories", 19}, {"business_profile", 1}, {"app_settings", 1}, {"contacts", 0},
      {"products", 0},    {"invoices", 0},         {"quotes", 0},       {"purchase_orders", 0},
      {"line_items", 0},  {"payments", 0},         {"expenses", 0}};
  for (const auto& [table, count] : counts) {
    // COUNT(*) is aliased to n so the row has a fixed key; streaming the table name into the
    // message shows which entry failed.
    EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM " + table)[0]["n"], count) << table;
  }
}

TEST_F(FreshDatabase, TablesHaveTheirColumnsInOrder) {
  // The id column is checked separately below as column 0, so the tuple's third field names column
  // 1.
  const std::vector<std::tuple<std::string, int, std::string, std::string>> tables = {
      // table, column count, first column after id, last column
      {"contacts", 40, "display_name", "updated_at"},
      {"categories", 9, "name", "created_at"},
      {"products", 17, "name", "updated_at"},
      {"invoices", 22, "number", "updated_at"},
      {"quotes", 20, "number", "updated_at"},
      {"purchase_orders", 26, "number", "updated_at"},
      {"line_items", 14, "invoice_id", "created_at"},
      {"payments", 8, "invoice_id", "created_at"},
      {"expenses", 18, "date", "updated_at"},
      {"business_profile", 32, "name", "updated_at"},
      {"app_settings", 18, "total_records_created", "updated_at"}};
  for (const auto& [table, count, second, last] : tables) {
    const Json columns = rows("SELECT name, type, \"notnull\" AS required, pk FROM pragma_table_info('" + table + "')");
    // ASSERT rather than EXPECT, because columns[count - 1] below would read past the end if fewer
    // columns came back.
    ASSERT_EQ(columns.size(), static_cast<std::size_t>(count)) << table;
    // In every table, id is the first column, declared TEXT and NOT NULL, and the first
    // primary-key column.
    EXPECT_EQ(columns[0], Json::parse(R"({"name": "id", "type": "TEXT", "required": 1, "pk": 1})")) << table;
    EXPECT_EQ(columns[1]["name"], second) << table;
    EXPECT_EQ(columns[count - 1]["name"], last) << table;
    for (const auto& column : columns) {
      const std::string type = column["type"];
      // A column declared with any other type name fails here, even though SQLite would accept it.
      EXPECT_TRUE(type == "TEXT" || type == "INTEGER" || type == "REAL") << table << "." << column["name"];
    }
  }
}

TEST_F(FreshDatabase, SingletonRowsStartWithTheDefaults) {
  // Comparing dump text rather than JSON values also checks storage classes: 15.0 must come back
  // as REAL, while 30 and 1 must come back as INTEGER.
  EXPECT_EQ(rows("SELECT name, country, default_currency, default_tax_rate, payment_terms_days, "
                 "invoice_prefix, invoice_next_number, quote_prefix, quote_next_number, "
                 "purchase_order_prefix, purchase_order_next_number, logo_path FROM business_profile "
                 "WHERE id = 'business-profile-singleton'")[0]
                .dump(),
            R"({"name":"","country":"South Africa","default_currency":"ZAR","default_tax_rate":15.0,)"
            R"("payment_terms_days":30,"invoice_prefix":"INV-","invoice_next_number":1,"quote_prefix":"QUO-",)"
            R"("quote_next_number":1,"purchase_order_prefix":"PO-","purchase_order_next_number":1,"logo_path":null})");
  EXPECT_EQ(rows("SELECT color_scheme, accent_color_hex, date_format, first_day_of_week, "
                 "overdue_days_threshold, quote_expiry_warning_days, pdf_page_size, show_advanced_features, "
                 "thousand_separator, decimal_separator FROM app_settings WHERE id = 'app-settings-singleton'")[0]
                .dump(),
            R"({"color_scheme":"system","accent_color_hex":"#007AFF","date_format":"dd/MM/yyyy",)"
            R"("first_day_of_week":1,"overdue_days_threshold":7,"quote_expiry_warning_days":3,)"
            R"("pdf_page_size":"A4","show_advanced_features":0,"thousand_separator":",","decimal_separator":"."})");
  // Only the length is checked, since the value depends on when the migration ran.
  const std::string created = rows("SELECT created_at FROM app_settings")[0]["created_at"];
  EXPECT_EQ(created.size(), 19u) << created;  // SQLite's "YYYY-MM-DD HH:MM:SS"
}

TEST_F(FreshDatabase, CategoriesInterleaveBySortOrderThenName) {
  Json names = Json::array();
  // Ties in sort_order are broken by case-insensitive name, which makes income and expense
  // categories alternate. All 19 seeded categories appear, so each one is a system category and
  // none is archived.
  for (const auto& row : rows("SELECT name FROM categories WHERE is_archived = 0 AND is_system = 1 "
                              "ORDER BY sort_order, name COLLATE NOCASE")) {
    names.push_back(row["name"]);
  }
  EXPECT_EQ(names, Json::parse(R"(["Rent & Office", "Sales Revenue", "Salaries & Wages",
      "Services Revenue", "Fuel & Transport", "Interest Income", "Rental Income",
      "Telephone & Internet", "Accounting & Legal", "Other Income", "Marketing & Advertising",
      "Bank Charges", "Insurance", "Equipment & Technology", "Repairs & Maintenance",
      "Meals & Entertainment", "Training & Education", "Subscriptions", "Other Expenses"])"));
  // ORDER BY id fixes the array order for the text comparison of these two seed rows.
  EXPECT_EQ(
      rows("SELECT id, icon, color_hex, type FROM categories WHERE id IN ('cat-exp-01', 'cat-inc-05') ORDER BY id")
          .dump(),
      R"([{"id":"cat-exp-01","icon":"building-2","color_hex":"#5856D6","type":"expense"},)"
      R"({"id":"cat-inc-05","icon":"plus-circle","color_hex":"#8E8E93","type":"income"}])");
}

// The whole schema text runs a second time on a file that already holds it, and it must leave
// seeds and user edits untouched.
TEST_F(FreshDatabase, RunningTheSchemaAgainChangesNothing) {
  // Doubled quotes escape apostrophes in SQL literals; the non-ASCII name also checks that such
  // text survives the re-run byte for byte.
  answerOf(execute("UPDATE business_profile SET name = 'Zoë''s Café', invoice_next_number = 42"));
  answerOf(execute("UPDATE app_settings SET color_scheme = 'dark'"));
  answerOf(execute("UPDATE categories SET name = 'Rent' WHERE id = 'cat-exp-01'"));
  // The cross join of two one-row tables yields a single row, captured before the re-run and
  // compared with the same query afterwards.
  const Json before = rows("SELECT * FROM business_profile, app_settings");

  // Outside a transaction, as on a file that already holds the schema; not through the page's
  // commands, which may not set pragmas.
  RawDatabase(directory_.path() / "brellin.db").exec(std::string(schema::initialSchemaText()));

  EXPECT_EQ(rows("SELECT * FROM business_profile, app_settings"), before);
  // Still 19 categories and the renamed one keeps its new name, so the seed statements neither add
  // duplicates nor overwrite edited rows.
  EXPECT_EQ(rows("SELECT COUNT(*) AS n FROM categories")[0]["n"], 19);
  EXPECT_EQ(rows("SELECT name FROM categories WHERE id = 'cat-exp-01'")[0]["name"], "Rent");
}

// Statements that set the scene, the statement under test, and what it must answer: an error
// text (or its start), or, when empty, success followed by `check` answering `expected`.
struct ConstraintCase {
  std::string name;
  std::vector<std::string> setup;
  std::string statement;
  // An empty error means the statement must succeed; otherwise only the start of the error text is
  // matched.
  std::string error = "";
  // An empty check skips the follow-up query; expected is the exact dump text of check's rows.
  std::string check = "";
  std::string expected = "";
};

// Without this, GoogleTest would print the struct as raw bytes in failure output; the case name is
// enough.
void PrintTo(const ConstraintCase& c, std::ostream* os) { *os << c.name; }

// One contact c1 and one invoice i1 that references it, shared by the cases that need an existing
// invoice or contact.
const std::vector<std::string> kContactAndInvoice = {
    "INSERT INTO contacts (id, display_name, created_at, updated_at) VALUES ('c1', 'Thabo', 'now', 'now')",
    "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) "
    "VALUES ('i1', 'INV-0001', '2024-01-01', '2024-01-31', 'c1', 'now', 'now')"};

// base is taken by value, so the shared constant is left as it is and the combined list is
// returned.
std::vector<std::string> with(std::vector<std::string> base, const std::vector<std::string>& more) {
  base.insert(base.end(), more.begin(), more.end());
  return base;
}

const std::string kInvoice2 =
    "INSERT INTO invoices (id, number, issue_date, due_date, contact_id, created_at, updated_at) VALUES ";
// The line item prefix names all three parent columns and product_id, so cases can test the
// one-parent CHECK and the product reference.
const std::string kLine =
    "INSERT INTO line_items (id, invoice_id, quote_id, purchase_order_id, product_id, created_at) VALUES ";
const std::string kQuote =
    "INSERT INTO quotes (id, number, issue_date, expiry_date, contact_id, created_at, updated_at) VALUES ";
const std::string kProduct = "INSERT INTO products (id, name, category_id, created_at, updated_at) VALUES ";

// Each parameter runs on its own fresh database, since the fixture's SetUp runs once per case.
class Constraints : public FreshDatabase, public ::testing::WithParamInterface<ConstraintCase> {};

TEST_P(Constraints, AreEnforced) {
  const ConstraintCase& c = GetParam();
  // A setup statement that fails stops the case and names that statement.
  for (const auto& statement : c.setup) ASSERT_TRUE(execute(statement).ok()) << statement;
  const Result<Json> result = execute(c.statement);
  if (!c.error.empty()) {
    // Prefix matching lets the CHECK cases name only the start of the constraint's expression.
    EXPECT_THAT(errorOf(result), StartsWith(c.error));
  } else {
    // The error text is streamed so that an unexpected refusal shows why.
    EXPECT_TRUE(result.ok()) << result.error();
  }
  // The check also runs after an expected error: ContactWithInvoiceIsKept uses it to confirm that
  // the refused delete left both the contact and its quote in place.
  if (!c.check.empty()) {
    EXPECT_EQ(rows(c.check).dump(), c.expected);
  }
}

// Expected texts carry SQLite's extended result codes (1299 NOT NULL, 2067 UNIQUE, 275 CHECK, 787
// foreign key, 1811 for a RESTRICT refusal). Deleting an invoice removes its lines and payments,
// and deleting a quote removes its lines. Deleting a product, category or contact sets the
// references to null, and the quote row itself survives. The final lambda names each instance
// after its case.
INSTANTIATE_TEST_SUITE_P(
    Schema, Constraints,
    ::testing::Values(
        ConstraintCase{"InvoiceNeedsContact",
                       {},
                       kInvoice2 + "('i', 'INV-1', 'd', 'd', NULL, 'n', 'n')",
                       "error returned from database: (code: 1299) NOT NULL constraint failed: invoices.contact_id"},
        ConstraintCase{"QuoteMayLackContact",
                       {},
                       kQuote + "('q', 'Q-1', 'd', 'd', NULL, 'n', 'n')",
                       "",
                       "SELECT contact_id, status, discount_label FROM quotes",
                       R"([{"contact_id":null,"status":"draft","discount_label":"Discount"}])"},
        ConstraintCase{"ProductNeedsName",
                       {},
                       "INSERT INTO products (id, created_at, updated_at) VALUES ('p', 'n', 'n')",
                       "error returned from database: (code: 1299) NOT NULL constraint failed: products.name"},
        ConstraintCase{"CreatedAtHasNoDefault",
                       {},
                       "INSERT INTO contacts (id, updated_at) VALUES ('c', 'n')",
                       "error returned from database: (code: 1299) NOT NULL constraint failed: contacts.created_at"},
        ConstraintCase{"InvoiceNumberIsUnique", kContactAndInvoice,
                       kInvoice2 + "('i2', 'INV-0001', 'd', 'd', 'c1', 'n', 'n')",
                       "error returned from database: (code: 2067) UNIQUE constraint failed: invoices.number"},
        ConstraintCase{"QuoteNumberIsUnique",
                       {kQuote + "('q1', 'Q-1', 'd', 'd', NULL, 'n', 'n')"},
                       kQuote + "('q2', 'Q-1', 'd', 'd', NULL, 'n', 'n')",
                       "error returned from database: (code: 2067) UNIQUE constraint failed: quotes.number"},
        ConstraintCase{"PurchaseOrderNumberIsUnique",
                       {"INSERT INTO purchase_orders (id, number, issue_date, created_at, updated_at) VALUES ('o1', "
                        "'PO-1', 'd', 'n', 'n')"},
                       "INSERT INTO purchase_orders (id, number, issue_date, created_at, updated_at) VALUES ('o2', "
                       "'PO-1', 'd', 'n', 'n')",
                       "error returned from database: (code: 2067) UNIQUE constraint failed: purchase_orders.number"},
        ConstraintCase{"InvoiceAndQuoteMayShareNumber", kContactAndInvoice,
                       kQuote + "('q', 'INV-0001', 'd', 'd', 'c1', 'n', 'n')"},
        ConstraintCase{"LineWithTwoParents",
                       with(kContactAndInvoice, {kQuote + "('q1', 'Q-1', 'd', 'd', NULL, 'n', 'n')"}),
                       kLine + "('l', 'i1', 'q1', NULL, NULL, 'n')",
                       "error returned from database: (code: 275) CHECK constraint failed: (invoice_id IS NOT NULL"},
        ConstraintCase{"LineWithoutParent",
                       {},
                       kLine + "('l', NULL, NULL, NULL, NULL, 'n')",
                       "error returned from database: (code: 275) CHECK constraint failed: (invoice_id IS NOT NULL"},
        ConstraintCase{"StatusIsCaseSensitive", kContactAndInvoice, "UPDATE invoices SET status = 'Paid'",
                       "error returned from database: (code: 275) CHECK constraint failed: status IN ("},
        ConstraintCase{"LowerCaseStatusPasses", kContactAndInvoice, "UPDATE invoices SET status = 'partiallyPaid'", "",
                       "SELECT status FROM invoices", R"([{"status":"partiallyPaid"}])"},
        ConstraintCase{"NullFrequencyPasses", kContactAndInvoice, "UPDATE invoices SET recurring_frequency = NULL"},
        ConstraintCase{"UnknownFrequencyIsRefused", kContactAndInvoice,
                       "UPDATE invoices SET recurring_frequency = 'daily'",
                       "error returned from database: (code: 275) CHECK constraint failed: recurring_frequency IN ("},
        ConstraintCase{"ContactRoleIsChecked",
                       {},
                       "INSERT INTO contacts (id, role, created_at, updated_at) VALUES ('c', 'customer', 'n', 'n')",
                       "error returned from database: (code: 275) CHECK constraint failed: role IN ("},
        ConstraintCase{"ColorSchemeIsChecked",
                       {},
                       "UPDATE app_settings SET color_scheme = 'Dark'",
                       "error returned from database: (code: 275) CHECK constraint failed: color_scheme IN ("},
        ConstraintCase{"PageSizeIsFreeText", {}, "UPDATE app_settings SET pdf_page_size = 'A5 landscape'"},
        ConstraintCase{"ExpenseMethodIsChecked",
                       {},
                       "INSERT INTO expenses (id, date, payment_method, created_at, updated_at) VALUES ('e', 'd', "
                       "'bitcoin', 'n', 'n')",
                       "error returned from database: (code: 275) CHECK constraint failed: payment_method IN ("},
        ConstraintCase{"InvoiceNeedsExistingContact",
                       {},
                       kInvoice2 + "('i', 'INV-1', 'd', 'd', 'nobody', 'n', 'n')",
                       "error returned from database: (code: 787) FOREIGN KEY constraint failed"},
        ConstraintCase{"ProductNeedsExistingCategory",
                       {},
                       kProduct + "('p', 'Widget', 'cat-none', 'n', 'n')",
                       "error returned from database: (code: 787) FOREIGN KEY constraint failed"},
        ConstraintCase{
            "ContactWithInvoiceIsKept", with(kContactAndInvoice, {kQuote + "('q1', 'Q-1', 'd', 'd', 'c1', 'n', 'n')"}),
            "DELETE FROM contacts WHERE id = 'c1'",  // RESTRICT reports as SQLite's trigger constraint
            "error returned from database: (code: 1811) FOREIGN KEY constraint failed",
            "SELECT (SELECT COUNT(*) FROM contacts) AS contacts, (SELECT contact_id FROM quotes) AS quote_contact",
            R"([{"contacts":1,"quote_contact":"c1"}])"},
        ConstraintCase{"ContactGoesOnceInvoicesAreGone",
                       with(kContactAndInvoice, {kQuote + "('q1', 'Q-1', 'd', 'd', 'c1', 'n', 'n')",
                                                 "INSERT INTO purchase_orders (id, number, issue_date, vendor_id, "
                                                 "created_at, updated_at) VALUES ('o1', 'PO-1', 'd', 'c1', 'n', 'n')",
                                                 "INSERT INTO expenses (id, date, vendor_id, created_at, updated_at) "
                                                 "VALUES ('e1', 'd', 'c1', 'n', 'n')",
                                                 "DELETE FROM invoices"}),
                       "DELETE FROM contacts WHERE id = 'c1'", "",
                       "SELECT (SELECT contact_id FROM quotes) AS q, (SELECT vendor_id FROM purchase_orders) AS o, "
                       "(SELECT vendor_id FROM expenses) AS e, (SELECT COUNT(*) FROM quotes) AS quotes",
                       R"([{"q":null,"o":null,"e":null,"quotes":1}])"},
        ConstraintCase{"InvoiceTakesLinesAndPayments",
                       with(kContactAndInvoice,
                            {kLine + "('l1', 'i1', NULL, NULL, NULL, 'n')",
                             "INSERT INTO payments (id, invoice_id, date, created_at) VALUES ('p1', 'i1', 'd', 'n')"}),
                       "DELETE FROM invoices WHERE id = 'i1'", "",
                       "SELECT (SELECT COUNT(*) FROM line_items) AS lines, (SELECT COUNT(*) FROM payments) AS payments",
                       R"([{"lines":0,"payments":0}])"},
        ConstraintCase{
            "QuoteTakesItsLines",
            {kQuote + "('q1', 'Q-1', 'd', 'd', NULL, 'n', 'n')", kLine + "('l1', NULL, 'q1', NULL, NULL, 'n')"},
            "DELETE FROM quotes",
            "",
            "SELECT COUNT(*) AS lines FROM line_items",
            R"([{"lines":0}])"},
        ConstraintCase{"DeletedProductLeavesLines",
                       with(kContactAndInvoice, {kProduct + "('p1', 'Widget', NULL, 'n', 'n')",
                                                 kLine + "('l1', 'i1', NULL, NULL, 'p1', 'n')"}),
                       "DELETE FROM products", "", "SELECT id, product_id FROM line_items",
                       R"([{"id":"l1","product_id":null}])"},
        ConstraintCase{"DeletedCategoryLeavesProductsAndExpenses",
                       {kProduct + "('p1', 'Widget', 'cat-exp-09', 'n', 'n')",
                        "INSERT INTO expenses (id, date, category_id, created_at, updated_at) VALUES ('e1', 'd', "
                        "'cat-exp-09', 'n', 'n')"},
                       "DELETE FROM categories WHERE id = 'cat-exp-09'",
                       "",
                       "SELECT (SELECT category_id FROM products) AS p, (SELECT category_id FROM expenses) AS e",
                       R"([{"p":null,"e":null}])"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace sql::testing
