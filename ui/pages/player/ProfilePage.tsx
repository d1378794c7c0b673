import { useEffect, useState } from 'react';
import { Link, useLocation, useNavigate, useParams } from 'react-router';
import { listen } from '../../api/bridge';
import { CRAWL_PROGRESS_EVENT } from '../../api/runningCrawlProgress';
import { crawlPlayer, isCrawling, lastCrawlSummaries, onCrawlFinished, useCrawlRuns } from '../../api/startedCrawls';
import { nativeApi } from '../../api/nativeApi';
import type { CrawlProgress, PlayerProfile } from '../../api/types';
import { useAddressRiotId } from '../../hooks/useAddressRiotId';
import { useSequenceGuard, type Ticket } from '../../hooks/useSequenceGuard';
import { CrawlProgressBox } from '../../components/CrawlProgressBox';
import { KeyRefusedAdvice } from '../../components/KeyRefusedAdvice';
import { ProfileNav } from '../../components/ProfileNav';
import { SeasonSelect } from '../../components/SeasonSelect';
import { ALL_SEASONS, currentSeasonCode, useSeasonParam, useSeasons } from '../../data/seasons';
import { seasonFailureParts, type NoticePart } from '../../lib/crawlNotice';
import { heldFor, hold, samePlayer, type Held, type PlayerRef } from '../../lib/heldData';
import { sameRiotId } from '../../lib/riotId';
import { profilePath, profilePathWithSeason, searchWithout } from '../../lib/playerLinks';
import { LiveBanner } from './LiveBanner';
import { OverviewSections, type SectionData } from './OverviewSections';
import { ProfileHeader } from './ProfileHeader';

const HISTORY_LIMIT = 20;
const CHAMPIONS_LIMIT = 15;

export const MERGE_PROMPT =
  'Fusionner ce profil DANS un autre compte (saisir pseudo#tag du compte CIBLE / courant)';
const MERGE_TOOLTIP =
  'Cas particulier : si le compte a été renommé ET que Riot a aussi changé le puuid (rare), saisir le pseudo actuel pour fusionner. Le bouton REFRESH gère déjà les cas standards automatiquement.';

export function ProfilePage() {
  const params = useParams();
  const gameName = params.gameName ?? '';
  const tagLine = params.tagLine ?? '';
  const { search } = useLocation();
  const navigate = useNavigate();
  const { seasonCode, setSeasonCode, selectorValue } = useSeasonParam();
  const seasons = useSeasons();
  const queryPuuid = new URLSearchParams(search).get('puuid');
  const riotId = useAddressRiotId(gameName, tagLine);

  // Everything the page holds belongs to the player it was loaded or started for, and is drawn, or
  // acted on, only while the address names that player.
  const [heldProfile, setHeldProfile] = useState<Held<PlayerProfile> | null>(null);
  // Whether a profile load is running; unknown (so loading) until one starts for this player.
  const [profileLoad, setProfileLoad] = useState<Held<boolean> | null>(null);
  const [heldError, setHeldError] = useState<Held<string> | null>(null);
  const [heldRefresh, setHeldRefresh] = useState<Held<true> | null>(null);
  const [heldSections, setHeldSections] = useState<Held<SectionData> | null>(null);
  const [sectionsLoading, setSectionsLoading] = useState(false);
  const [heldMerge, setHeldMerge] = useState<Held<true> | null>(null);
  const [heldNotice, setHeldNotice] = useState<Held<NoticePart[]> | null>(null);
  // Counts the crawls of this player that ended while the page showed it: each loads it all again.
  const [crawlsEnded, setCrawlsEnded] = useState(0);
  useCrawlRuns();

  const address: PlayerRef = { riotId, puuid: queryPuuid };
  const profile = heldFor(heldProfile, address);
  const loading = heldFor(profileLoad, address) ?? true;
  const error = heldFor(heldError, address);
  const puuid = profile?.puuid ?? null;
  // A crawl of this player may have been started by this page before it was left and opened again.
  const refreshing = heldFor(heldRefresh, address) !== null || isCrawling({ riotId, puuid: puuid ?? queryPuuid });
  const merging = heldFor(heldMerge, address) !== null;
  // What a season's last crawl could not do stays told where that season shows, until a newer
  // crawl of that season ends.
  const seasonLabelOf = (code: string) => seasons.find((s) => s.code === code)?.label ?? code;
  const failures = refreshing ? [] : seasonFailureParts(lastCrawlSummaries(puuid), seasonCode, currentSeasonCode(), seasonLabelOf);
  const notice = [...failures, ...(heldFor(heldNotice, address) ?? [])];
  const sections = heldFor(heldSections, { puuid });
  // Loads and actions belong to the player and season of the address; sections to the profile shown.
  const addressGuard = useSequenceGuard(riotId, seasonCode);
  const sectionGuard = useSequenceGuard(puuid, seasonCode);

  const seasonLabel = seasons.find((s) => s.code === seasonCode)?.label ?? 'TOUTES SAISONS';
  const renamedAddress = (name: string, tag: string) => profilePath(name, tag) + searchWithout(search, 'puuid');

  async function loadProfile(): Promise<void> {
    if (!gameName || !tagLine) return;
    const ticket = addressGuard.begin('profile');
    const owner = { riotId };
    setProfileLoad(hold(true, owner));
    setHeldError(null);
    try {
      const answer = await nativeApi.getProfileByRiotId(riotId, seasonCode);
      if (ticket.current()) setHeldProfile(hold(answer, { riotId, puuid: answer.puuid }));
    } catch (err) {
      if (!ticket.current()) return;
      if (queryPuuid) {
        try {
          const [name, tag] = await nativeApi.refreshPlayerIdentity(queryPuuid);
          if (!ticket.current()) return;
          if (!sameRiotId(`${name}#${tag}`, riotId)) {
            // The new address starts its own load, which owns the loading flag from here.
            navigate(renamedAddress(name, tag), { replace: true });
            return;
          }
        } catch (recovery) {
          console.error('refresh identity failed', recovery);
          if (!ticket.current()) return;
        }
      }
      setHeldError(hold(String(err), owner));
    }
    if (ticket.current()) setProfileLoad(hold(false, owner));
  }

  useEffect(() => {
    const shown = { riotId, puuid: puuid ?? queryPuuid };
    const ended = () => setCrawlsEnded((n) => n + 1);
    const stopFinished = onCrawlFinished((owner, summary) => {
      if (samePlayer(owner, shown) || (summary !== null && summary.puuid === puuid)) ended();
    });
    // A crawl this page did not start (before the window was reloaded, say) is known by its events.
    const stopEvents = listen<CrawlProgress>(CRAWL_PROGRESS_EVENT, (progress) => {
      if (progress.phase === 'done' && progress.puuid !== null && progress.puuid === puuid && !isCrawling(shown)) ended();
    });
    return () => {
      stopFinished();
      stopEvents();
    };
  }, [riotId, puuid, queryPuuid]);

  useEffect(() => {
    void loadProfile();
    // The load follows the address's player and season, and each crawl of the player that ended;
    // the rest is read as it is then.
  }, [riotId, seasonCode, crawlsEnded]);

  useEffect(() => {
    if (puuid === null) return;
    const ticket = sectionGuard.begin('sections');
    setSectionsLoading(true);
    Promise.all([
      nativeApi.getMatchHistory(puuid, seasonCode, HISTORY_LIMIT),
      nativeApi.getRoleStats(puuid, seasonCode),
      nativeApi.getChampionStats(puuid, seasonCode, CHAMPIONS_LIMIT),
      nativeApi.getPerformanceStats(puuid, seasonCode),
      nativeApi.getActivityTimeline(puuid, seasonCode),
    ])
      .then(
        ([history, roles, champions, performance, activity]) => {
          if (ticket.current()) setHeldSections(hold({ history, roles, champions, performance, activity }, { puuid }));
        },
        (err: unknown) => {
          // The sections keep what they showed.
          if (ticket.current()) console.error('extras failed', err);
        },
      )
      .finally(() => {
        if (ticket.current()) setSectionsLoading(false);
      });
  }, [puuid, seasonCode, sectionGuard, crawlsEnded]);

  async function refresh(): Promise<void> {
    if (!gameName || !tagLine) return;
    const ticket = addressGuard.begin('refresh');
    const owner = { riotId };
    const knownPuuid = profile?.puuid ?? queryPuuid;
    const running = hold(true as const, owner);
    setHeldRefresh(running);
    setHeldError(null);
    setHeldNotice(null);
    try {
      let summary = '';
      try {
        const [merged, rerouted] = await nativeApi.consolidateRiotId(riotId);
        if (merged > 0) summary = `${merged} puuid(s) périmé(s) fusionné(s), ${rerouted} matches reroutés. `;
      } catch (err) {
        console.warn('consolidation skipped', err);
      }
      if (!ticket.current()) return;
      try {
        // Its end loads the profile and every section again.
        await crawlPlayer(riotId, seasonCode, knownPuuid);
      } catch (crawlError) {
        if (!ticket.current()) return;
        if (knownPuuid && (await crawlRenamed(knownPuuid, ticket))) return;
        if (ticket.current()) setHeldError(hold(String(crawlError), owner));
        return;
      }
      if (ticket.current() && summary !== '') setHeldNotice(hold([{ text: `${summary}Refresh terminé.`, error: false }], owner));
    } finally {
      setHeldRefresh((current) => (current === running ? null : current));
    }
  }

  /** After a failed crawl: whether the account was renamed, crawled and opened under its new name. */
  async function crawlRenamed(knownPuuid: string, ticket: Ticket): Promise<boolean> {
    try {
      const [name, tag] = await nativeApi.refreshPlayerIdentity(knownPuuid);
      if (!ticket.current()) return true;
      if (sameRiotId(`${name}#${tag}`, riotId)) return false;
      await crawlPlayer(`${name}#${tag}`, seasonCode, knownPuuid);
      if (ticket.current()) navigate(renamedAddress(name, tag), { replace: true });
      return true;
    } catch (err) {
      console.error('refresh + retry crawl failed', err);
      return false;
    }
  }

  async function merge(): Promise<void> {
    const from = profile;
    if (from === null) return;
    const answer = window.prompt(MERGE_PROMPT);
    if (!answer || !answer.includes('#')) return;
    const ticket = addressGuard.begin('merge');
    const owner = { riotId };
    const running = hold(true as const, owner);
    setHeldMerge(running);
    setHeldNotice(null);
    try {
      const target = await nativeApi.getProfileByRiotId(answer.trim(), null);
      if (!ticket.current()) return;
      if (target.puuid === from.puuid) {
        setHeldNotice(hold([{ text: 'Les deux profils ont déjà le même puuid — rien à fusionner.', error: false }], owner));
        return;
      }
      const rerouted = await nativeApi.mergePlayerInto(from.puuid, target.puuid);
      if (!ticket.current()) return;
      // The page stays mounted: the notice stays over the target's profile, where it moves now.
      const targetOwner = { riotId: `${target.gameName}#${target.tagLine}` };
      setHeldNotice(
        hold([{ text: `${rerouted} matches reroutés vers ${target.gameName}#${target.tagLine}.`, error: false }], targetOwner),
      );
      navigate(profilePath(target.gameName, target.tagLine), { replace: true });
    } catch (err) {
      if (ticket.current()) setHeldNotice(hold([{ text: `Erreur fusion : ${String(err)}`, error: true }], owner));
    } finally {
      setHeldMerge((current) => (current === running ? null : current));
    }
  }

  if (loading && profile === null) {
    return (
      <div className="max-w-[1280px] mx-auto px-8 py-16 display text-[36px] text-dim animate-pulse">LOADING ····</div>
    );
  }

  if (error !== null || profile === null) {
    return (
      <div className="max-w-[1280px] mx-auto px-8 py-16">
        <div className="display text-[36px] text-magenta">{error !== null ? 'ERROR.' : 'NOT FOUND.'}</div>
        {error !== null && <div className="mono text-sm text-magenta mt-3 wrap-anywhere">{error}</div>}
        <KeyRefusedAdvice error={error} />
        <button
          type="button"
          onClick={() => void refresh()}
          disabled={refreshing}
          className="mt-6 win-bg px-6 py-3 display text-lg cursor-pointer disabled:opacity-50 disabled:cursor-not-allowed"
        >
          {refreshing ? 'CRAWLING…' : '▶ START CRAWL'}
        </button>
      </div>
    );
  }

  const partial = profile.lastCrawledAt === null;
  const toolButton =
    'px-4 py-2 text-xs font-bold tracking-[0.1em] border border-line-strong hover:border-cyan disabled:opacity-50 disabled:cursor-not-allowed';

  return (
    <>
      <ProfileNav gameName={profile.gameName} tagLine={profile.tagLine} />
      <div className="max-w-[1280px] mx-auto px-8 pt-6">
        <CrawlProgressBox puuid={profile.puuid} />
        {partial ? (
          <div className="mt-4 border border-cyan px-5 py-4" data-testid="partial">
            <div className="eyebrow-cyan">PROFIL PARTIEL</div>
            <div className="text-sm text-dim mt-1">
              Ce joueur n'a pas encore été crawlé. Les stats viennent uniquement des matchs joués avec ton compte
              racine.
            </div>
          </div>
        ) : (
          <LiveBanner puuid={profile.puuid} />
        )}
        <ProfileHeader
          profile={profile}
          streak={sections?.activity.currentStreak ?? null}
          seasonLabel={seasonLabel}
        />

        <div className="flex items-center gap-3 mt-6 py-3 border-y border-line">
          <span className="eyebrow">SAISON</span>
          <SeasonSelect
            value={selectorValue}
            onChange={(value) => setSeasonCode(value === ALL_SEASONS ? null : value)}
            currentMark=" · LIVE"
          />
          <span className="flex-1" />
          <button type="button" onClick={() => void refresh()} disabled={refreshing} className={`${toolButton} text-cyan`}>
            {refreshing ? 'CRAWL…' : partial ? '▶ CRAWL FULL' : '↻ REFRESH'}
          </button>
          <button
            type="button"
            onClick={() => void merge()}
            disabled={merging}
            title={MERGE_TOOLTIP}
            className={`${toolButton} text-dim`}
          >
            {merging ? 'FUSION…' : '↗ FUSIONNER'}
          </button>
          <Link
            to={profilePathWithSeason(profile.gameName, profile.tagLine, '/coplayers', selectorValue)}
            className="eyebrow-cyan hover:underline"
          >
            CO-JOUEURS →
          </Link>
        </div>

        {notice.length > 0 && (
          <div className="mono text-sm mt-3 wrap-anywhere" role="status">
            {notice.map((part, i) => (
              <span key={i} className={part.error ? 'text-magenta' : 'text-cyan'}>
                {i > 0 && ' '}
                {part.text}
              </span>
            ))}
          </div>
        )}

        <OverviewSections profile={profile} sections={sections} sectionsLoading={sectionsLoading} season={selectorValue} />
        <div className="h-12" />
      </div>
    </>
  );
}
