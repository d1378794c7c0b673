import { useEffect, useRef, useState, type FormEvent } from 'react';
import { useNavigate } from 'react-router';
import { nativeApi } from '../../api/nativeApi';

/** Every Riot development and production key starts with this. */
export const RIOT_KEY_PREFIX = 'RGAPI-';
export const DEVELOPER_PORTAL_URL = 'https://developer.riotgames.com';
const DEVELOPER_PORTAL_TEXT = 'developer.riotgames.com';

export function SettingsPage() {
  const navigate = useNavigate();
  const [key, setKey] = useState('');
  const [saving, setSaving] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [hasKey, setHasKey] = useState(false);
  const left = useRef(false);

  useEffect(() => {
    left.current = false;
    nativeApi.hasApiKey().then(
      (answer) => {
        if (!left.current) setHasKey(answer);
      },
      () => {},
    );
    return () => {
      left.current = true;
    };
  }, []);

  const onSubmit = async (event: FormEvent) => {
    event.preventDefault();
    setError(null);
    const trimmed = key.trim();
    if (!trimmed.startsWith(RIOT_KEY_PREFIX)) {
      setError(`Une clé Riot commence par ${RIOT_KEY_PREFIX}`);
      return;
    }
    setSaving(true);
    try {
      await nativeApi.setApiKey(trimmed);
      if (!left.current) navigate('/', { replace: true });
    } catch (err) {
      if (!left.current) setError(String(err));
    } finally {
      if (!left.current) setSaving(false);
    }
  };

  return (
    <div className="max-w-xl mx-auto px-6 py-16">
      <div className="eyebrow-cyan mb-3">SETTINGS · API ACCESS</div>
      <h1 className="display m-0 mb-3 text-[56px] leading-[0.95]">
        CONFIGURE
        <br />
        <span className="text-cyan">RIOT KEY.</span>
      </h1>
      <p className="text-text-dim text-sm mb-6">
        Récupère ta clé sur{' '}
        <a
          href={DEVELOPER_PORTAL_URL}
          target="_blank"
          rel="noreferrer"
          className="text-gold hover:underline"
        >
          {DEVELOPER_PORTAL_TEXT}
        </a>{' '}
        — les clés dev expirent toutes les 24h.
        {hasKey && (
          <span className="block mt-2 text-gold-dim">
            Une clé est déjà enregistrée. La nouvelle remplacera l'ancienne.
          </span>
        )}
      </p>
      <form onSubmit={onSubmit} className="flex flex-col gap-3">
        <input
          type="password"
          value={key}
          onChange={(e) => setKey(e.target.value)}
          disabled={saving}
          placeholder={`${RIOT_KEY_PREFIX}xxxxxxxx-xxxx-xxxx-xxxx-xxxxxxxxxxxx`}
          className="w-full px-4 py-3 rounded bg-surface border border-border focus:border-gold-dim outline-none font-mono text-sm"
        />
        <button
          type="submit"
          disabled={saving}
          className="px-5 py-3 rounded bg-gold/10 border border-gold-dim text-gold hover:bg-gold/20 disabled:opacity-50 transition-colors"
        >
          {saving ? 'Enregistrement…' : 'Enregistrer'}
        </button>
        {error !== null && <div className="text-loss text-sm wrap-anywhere">{error}</div>}
      </form>
    </div>
  );
}
