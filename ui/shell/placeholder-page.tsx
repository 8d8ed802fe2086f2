import { useParams } from 'react-router';

export interface PlaceholderPageProps {
  /** The screen that will stand here. */
  screen: string;
  /** What the route gives the screen besides its `id`, such as a role. */
  given?: Record<string, string>;
}

/** Stands in for a screen that is not built yet, naming it and what the route gives it. */
export function PlaceholderPage({ screen, given = {} }: PlaceholderPageProps) {
  const { id } = useParams();
  const details = Object.entries({ ...given, ...(id === undefined ? {} : { id }) });
  return (
    <div data-slot="placeholder-page" data-screen={screen} className="text-sm text-muted-foreground">
      <p className="font-medium text-foreground">{screen}</p>
      {details.map(([name, value]) => (
        <p key={name} data-given={name}>
          {name}: {value}
        </p>
      ))}
    </div>
  );
}
