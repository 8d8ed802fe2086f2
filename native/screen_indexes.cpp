#include "screen_indexes.h"

namespace brellin_lib {

// ui/screen-indexes.test.ts checks that each statement still takes its index: a changed statement
// that goes back to reading the whole table fails there.
std::vector<sql::SupportingIndex> screenIndexes() {
  return {
      // The lists pick their page in their order: the "all" tab, then a status tab.
      {"idx_invoice_list", "invoices(issue_date)"},
      {"idx_invoice_list_status_tab", "invoices(status, issue_date)"},
      {"idx_quote_list", "quotes(issue_date)"},
      {"idx_quote_list_status_tab", "quotes(status, issue_date)"},
      {"idx_purchase_order_list", "purchase_orders(issue_date)"},
      // The dashboard.
      {"idx_dashboard_recent_invoices", "invoices(created_at)"},
      {"idx_dashboard_month_revenue", "invoices(status, paid_at)"},
      {"idx_dashboard_overdue_count", "invoices(status, due_date)"},
      // An invoice's figures (the dashboard's sums, the lists, the export) read its lines and
      // payments from these alone, without the tables' rows.
      {"idx_invoice_figures_lines",
       "line_items(invoice_id, quantity, unit_price, discount_percent, is_tax_inclusive, tax_rate)"},
      {"idx_invoice_figures_payments", "payments(invoice_id, amount)"},
  };
}

}  // namespace brellin_lib
