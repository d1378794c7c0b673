import { useEffect, useRef, useState, type FormEvent } from 'react';
import { Link, useNavigate } from 'react-router';
import { crawlPlayer } from '../../api/startedCrawls';
import { nativeApi } from '../../api/nativeApi';
import type { RecentTarget } from '../../api/types';
import { CrawlProgressBox } from '../../components/CrawlProgressBox';
import { KeyRefusedAdvice } from '../../components/KeyRefusedAdvice';
import { RiotIdInput, RiotIdMessages } from '../../components/RiotIdInput';
import { RiotIdText } from '../../components/RiotIdText';
import { formatRiotId, playerPath, validateRiotId } from '../../lib/riotId';
import { ALL_SEASONS, useSeasonList } from '../../data/seasons';

const RECENT_TARGETS = 6;

export function HomePage() {
  const navigate = useNavigate();
  const { seasons, error: seasonsError } = useSeasonList();
  const [riotId, setRiotId] = useState({ name: '', tag: '' });
  const [season, setSeason] = useState<string>(ALL_SEASONS);
  const [crawling, setCrawling] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const [targets, setTargets] = useState<RecentTarget[]>([]);
  const [targetsError, setTargetsError] = useState<string | null>(null);
  const left = useRef(false);

  useEffect(() => {
    left.current = false;
    return () => {
      left.current = true;
    };
  }, []);

  useEffect(() => {
    let cancelled = false;
    nativeApi.getRecentTargets(RECENT_TARGETS).then(
      (list) => {
        if (!cancelled) setTargets(list);
      },
      (err: unknown) => {
        if (!cancelled) setTargetsError(String(err));
      },
    );
    return () => {
      cancelled = true;
    };
  }, []);

  // The current season is the default until the user picks one.
  useEffect(() => {
    if (season !== ALL_SEASONS) return;
    const current = seasons.find((s) => s.isCurrent);
    if (current) setSeason(current.code);
  }, [seasons, season]);

  const { valid } = validateRiotId(riotId.name, riotId.tag);
  // Both lists come from the back-end: without them the form is all home can show.
  const backEndError = targetsError ?? seasonsError;

  const onSubmit = async (event: FormEvent) => {
    event.preventDefault();
    setError(null);
    if (!valid) return;
    setCrawling(true);
    const seasonCode = season === ALL_SEASONS ? null : season;
    // The address is built from what was typed, not from the account names the crawl returns.
    const target = `${playerPath(riotId.name, riotId.tag)}?season=${
      seasonCode === null ? ALL_SEASONS : encodeURIComponent(seasonCode)
    }`;
    try {
      await crawlPlayer(formatRiotId(riotId.name, riotId.tag), seasonCode);
      // A crawl that ends after the user moved on does not pull them back. What it could not do
      // is told on the player page.
      if (!left.current) navigate(target);
    } catch (err) {
      if (!left.current) setError(String(err));
    } finally {
      if (!left.current) setCrawling(false);
    }
  };

  return (
    <div className="max-w-[920px] mx-auto px-8 py-16">
      <div className="eyebrow-cyan mb-5">● ON AIR · NEW CRAWL</div>
      <h1 className="display m-0 text-[96px] leading-[0.9] tracking-[-0.04em]">
        STAT YOUR
        <br />
        <span className="text-cyan">GAMES.</span>
      </h1>
      <p className="text-dim mt-5 text-lg max-w-[540px]">
        Donne un Riot ID. L'index s'actualise en incrémental — seules les nouvelles parties sont
        téléchargées.
      </p>

      <form
        onSubmit={onSubmit}
        className="tile mt-10 p-7 grid grid-cols-[1fr_auto_auto] gap-x-5 gap-y-1 items-end"
      >
        {/* The field gives way to the season and the button, which keep their one line. */}
        <div className="min-w-0">
          <div className="eyebrow mb-2.5">RIOT ID</div>
          <RiotIdInput name={riotId.name} tag={riotId.tag} onChange={setRiotId} disabled={crawling} />
        </div>
        <div>
          <div className="eyebrow mb-2.5">SEASON</div>
          <select
            value={season}
            onChange={(e) => setSeason(e.target.value)}
            disabled={crawling}
            className="text-base px-3.5 py-2 bg-bg-3 border border-line-strong text-text mono focus:border-cyan outline-none"
          >
            {seasons.map((s, i) => (
              <option key={`${i}:${s.code}`} value={s.code}>
                {s.isCurrent ? `${s.label} · LIVE` : s.label}
              </option>
            ))}
          </select>
        </div>
        <button
          type="submit"
          disabled={!valid || crawling}
          className="win-bg border-none px-8 py-3.5 cursor-pointer disabled:opacity-50 disabled:cursor-not-allowed"
        >
          <span className="display text-lg whitespace-nowrap">{crawling ? '▶ CRAWLING…' : '▶ CRAWL'}</span>
        </button>
        {/* A line of its own under the fields, inside the tile; the season and the button keep their row. */}
        <RiotIdMessages
          name={riotId.name}
          tag={riotId.tag}
          className="col-start-1 min-w-0 text-xs text-loss flex flex-wrap gap-x-3"
        />
      </form>

      <div className="mt-5">
        <CrawlProgressBox />
      </div>

      {error !== null && (
        <div className="mt-5" role="alert">
          <div className="text-magenta mono text-sm wrap-anywhere">{error}</div>
          <KeyRefusedAdvice error={error} />
        </div>
      )}

      {backEndError !== null && (
        <div className="mt-5 text-magenta mono text-sm wrap-anywhere" role="alert" data-testid="backend-error">
          Le back-end est indisponible ({backEndError}) : les saisons et les derniers joueurs ne peuvent pas être
          chargés. F5 pour réessayer.
        </div>
      )}

      {targets.length > 0 && (
        <section className="mt-12">
          <div className="eyebrow mb-3.5">RECENT TARGETS</div>
          <div className="grid grid-cols-3 gap-3">
            {targets.map((t, i) => (
              <Link
                key={`${i}:${t.puuid}`}
                to={`/p/${encodeURIComponent(t.gameName)}/${encodeURIComponent(t.tagLine)}`}
                className="tile win-border p-4 hover:bg-bg-3 transition-colors block"
              >
                <p className="display m-0 text-[22px] leading-[1.2]">
                  <RiotIdText gameName={t.gameName.toUpperCase()} tagLine={t.tagLine} />
                </p>
                <p className="mono text-xs text-dim mt-1 m-0">
                  {t.tierLabel} · {t.gamesIndexed > 0 ? `${t.gamesIndexed}G` : 'no games yet'}
                </p>
              </Link>
            ))}
          </div>
        </section>
      )}
    </div>
  );
}
