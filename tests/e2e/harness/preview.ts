// The document previews on the real program: the customer, business and lines that the invoice and
// quote PDF tests print, and "Download PDF" with the save panel answering as the test says.

import type { App } from './app';
import type { Session } from './session';
import { waitUntil } from './time';

const kDownloadWaitMs = 20_000;

export const documentStamp = '2026-03-05T10:00:00.000Z';

export type DocumentLine = [
  description: string,
  quantity: number,
  price: number,
  rate: number,
  inclusive: number,
  discount: number,
];

/** Lines A, B and C of the worked example: with 10 % off, a total of R 424.80. */
export const workedDocumentLines: readonly DocumentLine[] = [
  ['Site visit', 2, 100, 15, 0, 10],
  ['Support plan', 1, 115, 15, 1, 0],
  ['Cable ties', 3, 50, 0, 0, 0],
];

/** The customer "customer-tools" with an address and VAT number, and a business with banking details. */
export async function seedDocumentParties(execute: Session['execute']): Promise<void> {
  await execute(
    'INSERT INTO contacts (id, display_name, address_line1, city, province, vat_number, created_at, updated_at) ' +
      "VALUES ('customer-tools', 'Parts, Tools & Co', '12 Main Road', 'Durban', 'KwaZulu-Natal', '4123456789', ?, ?)",
    [documentStamp, documentStamp],
  );
  await execute(
    "UPDATE business_profile SET name = 'Brellin Tools', website = 'brellin.co.za', phone = '021 555 0101', " +
      "bank_name = 'FNB', bank_account_number = '62000000001', bank_branch_code = '250655', bank_account_type = 'Cheque'",
  );
}

/** Stores the lines, in their order, as those of the invoice or quote `id`. */
export async function seedDocumentLines(
  execute: Session['execute'],
  owner: 'invoice_id' | 'quote_id',
  id: string,
  lines: readonly DocumentLine[],
): Promise<void> {
  for (const [position, [description, quantity, price, rate, inclusive, discount]] of lines.entries()) {
    await execute(
      `INSERT INTO line_items (id, ${owner}, item_description, quantity, unit_price, tax_rate, is_tax_inclusive, discount_percent, sort_order, created_at) ` +
        'VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)',
      [`${id}-${position}`, id, description, quantity, price, rate, inclusive, discount, position, documentStamp],
    );
  }
}

/** Presses "Download PDF" with the panel answering `answer` (a path or "cancel"), and waits for the button to come back. */
export async function downloadPdf(app: App, answer: string): Promise<void> {
  app.setSaveAnswer(answer);
  await app.click(await app.byRole('button', 'Download PDF'));
  await waitUntil(
    async () =>
      (await app.script<boolean>(
        'const b = [...document.querySelectorAll("button")].find((b) => b.textContent === "Download PDF"); return b && !b.disabled',
      )) || undefined,
    kDownloadWaitMs,
    'the download to end',
  );
}
