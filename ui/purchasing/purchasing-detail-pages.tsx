import { useParams } from 'react-router';
import { Card, CardContent, CardHeader, CardTitle } from '@/components/card';

/** Stands for a record's screen until there is one; reads nothing, so any id shows the same card. */
function ComingSoonCard({ title }: { title: string }) {
  const { id } = useParams();
  return (
    <Card data-slot="coming-soon">
      <CardHeader>
        <CardTitle>{title}</CardTitle>
      </CardHeader>
      <CardContent>
        <p className="text-sm text-muted-foreground">ID: {id} — coming soon</p>
      </CardContent>
    </Card>
  );
}

export function PurchaseOrderDetailPage() {
  return <ComingSoonCard title="Purchase Order Detail" />;
}

export function ExpenseDetailPage() {
  return <ComingSoonCard title="Expense Detail" />;
}
