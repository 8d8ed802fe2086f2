// @vitest-environment jsdom
import { notifyManager, QueryClient, QueryClientProvider } from '@tanstack/react-query';
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { useState } from 'react';
import { afterEach, beforeAll, describe, expect, test, vi } from 'vitest';
import { productOptionsQueryKey, type ProductOption } from '@/data/product-options';
import { setNumberSeparators } from '@/data/money';
import { businessProfileQueryKey } from '@/data/query-keys';
import type { BusinessProfile } from '@/data/records';
import { newLineItem, type EditableLineItem } from '@/documents/lines/line-items';
import { stubMissingDomApis } from '@/test/dom-stubs';
import { LineItemsEditor } from './line-items-editor';

// Every line checks its amount as it draws: the calls count the lines drawn.
const drawnLines = vi.hoisted(() => ({ count: 0 }));
vi.mock('@/documents/lines/line-bounds', async (importOriginal) => {
  const actual = await importOriginal<typeof import('@/documents/lines/line-bounds')>();
  return {
    ...actual,
    lineAmountRefusal: (...args: Parameters<typeof actual.lineAmountRefusal>) => {
      drawnLines.count += 1;
      return actual.lineAmountRefusal(...args);
    },
  };
});

notifyManager.setScheduler((notify) => notify());

beforeAll(stubMissingDomApis);
afterEach(cleanup);

const line = (fields: Partial<EditableLineItem> = {}): EditableLineItem => ({ ...newLineItem(), ...fields });

const products: ProductOption[] = [
  {
    id: 'p1',
    name: 'Hosting',
    sku: 'HOST',
    unit_price: 115,
    unit: 'month',
    tax_rate: 15,
    is_tax_inclusive: 1,
    item_description: '',
  },
  {
    id: 'p2',
    name: 'Logo design',
    sku: 'LOGO',
    unit_price: 900,
    unit: '',
    tax_rate: 15,
    is_tax_inclusive: 0,
    item_description: 'Three concepts',
  },
];

/**
 * Holds the lines and discount as the document editors do; `latest` is the list last drawn. A
 * `batch` runs on a click of the "batch" button beside the editor: what it does inside that one
 * event is drawn once, after it, as when keys arrive faster than the editor draws.
 */
function renderEditor(
  initial: EditableLineItem[],
  { discount = 0, currency = 'ZAR', batch }: { discount?: number; currency?: string; batch?: () => void } = {},
) {
  const queryClient = new QueryClient({ defaultOptions: { queries: { staleTime: Infinity, retry: false } } });
  queryClient.setQueryData(productOptionsQueryKey, products);
  queryClient.setQueryData(businessProfileQueryKey, { default_currency: 'ZAR' } as BusinessProfile);
  let drawn = initial;
  function Harness() {
    const [items, setItems] = useState(initial);
    const [percent, setPercent] = useState(discount);
    drawn = items;
    return (
      <>
        <LineItemsEditor
          items={items}
          onChange={setItems}
          docDiscountPercent={percent}
          onDocDiscountChange={setPercent}
          currency={currency}
        />
        {batch && (
          <button type="button" onClick={batch}>
            batch
          </button>
        )}
      </>
    );
  }
  render(
    <QueryClientProvider client={queryClient}>
      <Harness />
    </QueryClientProvider>,
  );
  return { latest: () => drawn };
}

const rows = () =>
  screen.queryAllByRole('combobox').map((picker) => picker.closest('[data-slot=line-item-row]') as HTMLElement);
const field = (row: number, label: string) => within(rows()[row]).getByLabelText(label) as HTMLInputElement;
const cell = (row: number, slot: string) => rows()[row].querySelector(`[data-slot=${slot}]`)!.textContent;
const messages = () =>
  [...document.querySelectorAll('[data-slot=validation-message]')].map((message) => message.textContent);
const figures = () =>
  [...document.querySelectorAll('[data-slot=line-items-figures] [data-slot=figure-row]')].map(
    (row) => row.lastElementChild!.textContent,
  );

/** Types a line's description and leaves the field, as a person moving on does. */
function typeDescription(row: number, text: string) {
  fireEvent.change(field(row, 'Description'), { target: { value: text } });
  fireEvent.blur(field(row, 'Description'));
}

function choose(row: number, itemText: string) {
  fireEvent.click(within(rows()[row]).getByRole('combobox'));
  fireEvent.click(screen.getByText(itemText));
}

describe('LineItemsEditor', () => {
  test.each([
    {
      what: 'typing a description',
      act: () => typeDescription(0, 'Site visit, "urgent" – Durban'),
      changed: { item_description: 'Site visit, "urgent" – Durban' },
    },
    {
      what: 'typing a quantity',
      act: () => fireEvent.change(field(0, 'Qty'), { target: { value: '2.5' } }),
      changed: { quantity: 2.5 },
    },
    {
      what: 'emptying the quantity',
      act: () => fireEvent.change(field(0, 'Qty'), { target: { value: '' } }),
      changed: { quantity: 0 },
    },
    {
      what: 'typing a price',
      act: () => fireEvent.change(field(0, 'Unit Price'), { target: { value: '99.99' } }),
      changed: { unit_price: 99.99 },
    },
    {
      what: 'typing a line discount',
      act: () => fireEvent.change(field(0, 'Disc%'), { target: { value: '12.5' } }),
      changed: { discount_percent: 12.5 },
    },
    {
      what: 'typing a tax rate',
      act: () => fireEvent.change(field(0, 'Tax%'), { target: { value: '0' } }),
      changed: { tax_rate: 0 },
    },
    {
      what: 'choosing a product without a description',
      act: () => choose(0, 'Hosting'),
      changed: {
        product_id: 'p1',
        item_description: 'Hosting',
        unit_price: 115,
        unit: 'month',
        is_tax_inclusive: true,
      },
    },
  ])('$what changes that line alone', ({ act, changed }) => {
    const initial = [
      line({ item_description: 'first', quantity: 3, unit_price: 10 }),
      line({ item_description: 'second' }),
    ];
    const { latest } = renderEditor(initial);
    act();
    expect(latest()[0]).toEqual({ ...initial[0], ...changed });
    expect(latest()[1]).toBe(initial[1]);
  });

  test('the line shows its amount before discount and its gross total; an emptied quantity counts as zero', () => {
    renderEditor([line({ quantity: 2, unit_price: 100, discount_percent: 10 })]);
    expect([cell(0, 'line-amount'), cell(0, 'line-total')]).toEqual(['R 200.00', 'R 207.00']);
    fireEvent.change(field(0, 'Qty'), { target: { value: '' } });
    expect([cell(0, 'line-amount'), cell(0, 'line-total')]).toEqual(['R 0.00', 'R 0.00']);
    // The field stays empty for the next number rather than showing a 0 in front of it.
    expect(field(0, 'Qty').value).toBe('');
    fireEvent.change(field(0, 'Qty'), { target: { value: '5' } });
    expect([field(0, 'Qty').value, cell(0, 'line-total')]).toEqual(['5', 'R 517.50']);
  });

  test('remove and add: lines with equal content stay apart by their keys', () => {
    const initial = [line({ item_description: 'Same' }), line({ item_description: 'Same' })];
    const { latest } = renderEditor(initial);
    fireEvent.click(within(rows()[1]).getByLabelText('Remove line'));
    expect(latest()).toEqual([initial[0]]);
    fireEvent.click(screen.getByText('Add Line Item'));
    expect(latest()).toHaveLength(2);
    expect(latest()[1]).toMatchObject({
      item_description: '',
      quantity: 1,
      unit_price: 0,
      tax_rate: 15,
      product_id: null,
    });
    fireEvent.click(within(rows()[0]).getByLabelText('Remove line'));
    fireEvent.click(within(rows()[0]).getByLabelText('Remove line'));
    expect(screen.getByText('No line items — add one below')).toBeTruthy();
    expect(figures()).toEqual(['R 0.00', 'R 0.00', 'R 0.00', 'R 0.00', 'R 0.00']);
  });

  test('the picker offers "Remove product link" only on a linked line, and it keeps what the product filled in', () => {
    const { latest } = renderEditor([line({ quantity: 4, discount_percent: 5 })]);
    fireEvent.click(within(rows()[0]).getByRole('combobox'));
    expect(screen.queryByText('Remove product link')).toBeNull();
    fireEvent.click(screen.getByText('Logo design'));
    expect(within(rows()[0]).getByRole('combobox').textContent).toBe('Logo design');
    choose(0, 'Remove product link');
    expect(latest()[0]).toMatchObject({
      product_id: null,
      item_description: 'Three concepts',
      unit_price: 900,
      quantity: 4,
      discount_percent: 5,
    });
    expect(within(rows()[0]).getByRole('combobox').textContent).toBe('Select product…');
  });

  test('the picker searches name and SKU, shows prices with units, and says when nothing matches', () => {
    renderEditor([line()]);
    fireEvent.click(within(rows()[0]).getByRole('combobox'));
    expect(screen.getByText('R 115.00 / month')).toBeTruthy();
    expect(screen.getByText('R 900.00')).toBeTruthy();
    const search = screen.getByPlaceholderText('Search products…');
    fireEvent.change(search, { target: { value: 'logo' } });
    expect(screen.queryByText('Hosting')).toBeNull();
    fireEvent.change(search, { target: { value: 'HST' } });
    expect(screen.getByText('Hosting')).toBeTruthy();
    fireEvent.change(search, { target: { value: 'zzz' } });
    expect(screen.getByText('No products found.')).toBeTruthy();
  });

  test('a product whose id is not among the options shows the placeholder', () => {
    renderEditor([line({ product_id: 'archived-product' })]);
    expect(within(rows()[0]).getByRole('combobox').textContent).toBe('Select product…');
  });

  test.each([
    { discount: 10, shown: ['R 430.00', '−R 43.00', 'R 387.00', 'R 37.80', 'R 424.80'] },
    { discount: 0, shown: ['R 430.00', 'R 0.00', 'R 430.00', 'R 42.00', 'R 472.00'] },
  ])('the figures of the worked example with a document discount of $discount', ({ discount, shown }) => {
    renderEditor(
      [
        line({ quantity: 2, unit_price: 100, discount_percent: 10 }),
        line({ quantity: 1, unit_price: 115, is_tax_inclusive: true }),
        line({ quantity: 3, unit_price: 50, tax_rate: 0 }),
      ],
      { discount },
    );
    expect(figures()).toEqual(shown);
    const discountAmount = document.querySelectorAll('[data-slot=line-items-figures] [data-slot=figure-row]')[1]
      .lastElementChild!;
    expect(discountAmount.querySelector('.text-destructive') !== null).toBe(discount > 0);
  });

  test.each([
    { typed: '12.5', taxable: 'R 175.00' },
    { typed: '', taxable: 'R 200.00' },
  ])('typing $typed as the document discount leaves a taxable amount of $taxable', ({ typed, taxable }) => {
    renderEditor([line({ quantity: 1, unit_price: 200 })], { discount: 5 });
    fireEvent.change(screen.getByLabelText('Discount %'), { target: { value: typed } });
    expect(figures()[0]).toBe('R 200.00');
    expect(figures()[2]).toBe(taxable);
  });

  test('changes that follow each other before the editor draws again build on each other', () => {
    const { latest } = renderEditor([line({ item_description: 'first' }), line({ item_description: 'second' })], {
      batch: () => {
        typeDescription(0, 'first, edited');
        fireEvent.change(field(1, 'Qty'), { target: { value: '4' } });
        fireEvent.click(screen.getByText('Add Line Item'));
      },
    });
    fireEvent.click(screen.getByText('batch'));
    expect(latest().map((item) => [item.item_description, item.quantity])).toEqual([
      ['first, edited', 1],
      ['second', 4],
      ['', 1],
    ]);
  });

  test('a key in one line draws that line alone, however many lines there are', () => {
    renderEditor(Array.from({ length: 50 }, (_, index) => line({ item_description: `Line ${index}`, quantity: 1 })));
    const before = drawnLines.count;
    fireEvent.change(field(7, 'Qty'), { target: { value: '2' } });
    expect(drawnLines.count - before).toBe(1);
    expect(field(7, 'Qty').value).toBe('2');
  });

  test('keys in a description draw no line until the field is left, then that line alone', () => {
    const { latest } = renderEditor(
      Array.from({ length: 50 }, (_, index) => line({ item_description: `Line ${index}` })),
    );
    const before = drawnLines.count;
    fireEvent.change(field(7, 'Description'), { target: { value: 'Line 7, edited' } });
    expect([drawnLines.count - before, latest()[7].item_description]).toEqual([0, 'Line 7']);
    fireEvent.blur(field(7, 'Description'));
    expect([drawnLines.count - before, latest()[7].item_description]).toEqual([1, 'Line 7, edited']);
    expect(field(7, 'Description').value).toBe('Line 7, edited');
  });
});

describe('the number fields', () => {
  afterEach(() => setNumberSeparators({ thousandSeparator: ',', decimalSeparator: '.' }));

  test('take the decimal comma of the settings and still ".", show values with it, and keep grouping out', () => {
    setNumberSeparators({ thousandSeparator: ' ', decimalSeparator: ',' });
    const { latest } = renderEditor([line({ quantity: 2.5, unit_price: 10 })]);
    expect(field(0, 'Qty').value).toBe('2,5');
    fireEvent.change(field(0, 'Unit Price'), { target: { value: '395,50' } });
    expect(latest()[0].unit_price).toBe(395.5);
    expect([field(0, 'Unit Price').value, cell(0, 'line-amount')]).toEqual(['395,50', 'R 988,75']);
    fireEvent.change(field(0, 'Qty'), { target: { value: '1.5' } });
    expect(latest()[0].quantity).toBe(1.5);
    expect(field(0, 'Qty').validationMessage).toBe('');
    fireEvent.change(screen.getByLabelText('Discount %'), { target: { value: '12,5' } });
    expect(figures().slice(0, 3)).toEqual(['R 593,25', '−R 74,16', 'R 519,09']);
    // Grouped as amounts are shown, the text reads as no number: refused, not read as 1.
    fireEvent.change(field(0, 'Unit Price'), { target: { value: '1 076,40' } });
    expect(latest()[0].unit_price).toBe(0);
    expect([field(0, 'Unit Price').value, field(0, 'Unit Price').validationMessage]).toEqual([
      '1 076,40',
      'Enter a number',
    ]);
  });

  test.each([
    { what: 'a quantity beyond the largest amount', fields: { Qty: '1e308' }, named: 'Qty' },
    {
      what: 'a price beyond it',
      fields: { 'Unit Price': '10000000000' },
      named: 'Unit Price',
    },
  ])('refuse $what, the line shows no amount it cannot print', ({ fields, named }) => {
    renderEditor([line({ unit_price: 10 })]);
    for (const [label, value] of Object.entries(fields)) fireEvent.change(field(0, label), { target: { value } });
    const refused = field(0, named);
    expect(refused.validationMessage).toBe('Value must be less than or equal to 9999999999.99');
    act(() => void refused.checkValidity());
    expect(messages()).toEqual([`${named}: Value must be less than or equal to 9999999999.99`]);
  });

  test('refuse a line amount beyond the largest amount at Qty and Unit Price alike, in one message', () => {
    setNumberSeparators({ thousandSeparator: '.', decimalSeparator: ',' });
    renderEditor([line()]);
    fireEvent.change(field(0, 'Qty'), { target: { value: '1000000' } });
    fireEvent.change(field(0, 'Unit Price'), { target: { value: '10000,01' } });
    const refusal = 'Qty × Unit Price must be at most R 9.999.999.999,99';
    expect([field(0, 'Qty').validationMessage, field(0, 'Unit Price').validationMessage]).toEqual([refusal, refusal]);
    act(() => void [field(0, 'Qty'), field(0, 'Unit Price')].map((refused) => refused.checkValidity()));
    expect(messages()).toEqual([`Qty, Unit Price: ${refusal}`]);
    // The largest amount itself is taken, and the messages go.
    fireEvent.change(field(0, 'Unit Price'), { target: { value: '9999,99999' } });
    expect(field(0, 'Unit Price').validationMessage).toBe('Enter a valid value');
    fireEvent.change(field(0, 'Unit Price'), { target: { value: '9999,99' } });
    expect(messages()).toEqual([]);
    expect(cell(0, 'line-amount')).toBe('R 9.999.990.000,00');
  });
});
