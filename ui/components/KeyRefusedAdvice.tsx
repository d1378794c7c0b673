import { Link } from 'react-router';
import { riotKeyRefused } from '../lib/riotKey';

/** Under an error that is Riot refusing the key: what it means and where to replace the key. */
export function KeyRefusedAdvice({ error }: { error: string | null }) {
  if (!riotKeyRefused(error)) return null;
  return (
    <div className="mono text-sm text-magenta mt-2" data-testid="key-refused">
      Riot a refusé la clé API : elle a sans doute expiré (une clé de développement ne vaut qu'un jour).{' '}
      <Link to="/setup" className="underline whitespace-nowrap hover:text-cyan">
        Remplacer la clé →
      </Link>
    </div>
  );
}
