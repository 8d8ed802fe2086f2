import { cva } from 'class-variance-authority';

export type CentredLinePlace = 'fill' | 'padded';

const centredLineVariants = cva('text-sm text-muted-foreground', {
  variants: {
    place: {
      // In the middle of the height the screen fills.
      fill: 'flex h-full items-center justify-center',
      // At the top, 80 pixels clear above and below: the document screens.
      padded: 'py-20 text-center',
    } satisfies Record<CentredLinePlace, string>,
  },
  defaultVariants: { place: 'fill' },
});

/** A screen that has nothing to show but one line: loading, or a record that is not there. */
export function CentredLine({ text, place = 'fill' }: { text: string; place?: CentredLinePlace }) {
  return (
    <div data-slot="centred-line" data-place={place} className={centredLineVariants({ place })}>
      {text}
    </div>
  );
}
