import { capitalised } from '@/data/capitalised';
import { DocumentList, DocumentListRow } from '@/documents/screens/document-list';
import { useListState } from '@/shell/list-state';
import { useQuotes, type QuoteListRow, type QuoteStatusFilter } from './quote-data';
import { quoteStatusTabs, quoteStatusVariant } from './quote-status';

export function QuoteListPage() {
  const list = useListState<QuoteStatusFilter>('all');
  const quotes = useQuotes(list.tab, list.pagination.page, list.pagination.pageSize, list.search);
  return (
    <DocumentList
      noun="quote"
      state={list}
      tabs={quoteStatusTabs}
      tabLabel={capitalised}
      dueLabel="Expires"
      query={quotes}
      row={(row, open) => <QuoteRow key={row.id} row={row} onOpen={open} />}
    />
  );
}

function QuoteRow({ row, onOpen }: { row: QuoteListRow; onOpen(): void }) {
  const badge = { variant: quoteStatusVariant(row.status), label: capitalised(row.status) };
  return <DocumentListRow slot="quote-row" row={row} dueDate={row.expiry_date} badge={badge} onOpen={onOpen} />;
}
