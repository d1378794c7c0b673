import { useState } from 'react';
import { useParams } from 'react-router';
import { nativeApi } from '../../api/nativeApi';
import { usePlayerList } from '../../hooks/usePlayerList';
import { SeasonSelect } from '../../components/SeasonSelect';
import { SubPage, SubPageStatus } from '../../components/SubPageFrame';
import { ALL_SEASONS, useSeasonParam } from '../../data/seasons';
import { formatUserLocale } from '../../lib/numbers';
import { ChampionTable } from './ChampionTable';

/** The command's maximum: every champion of a season fits. */
const CHAMPION_LIMIT = 200;

const fetchChampions = (puuid: string, seasonCode: string | null) =>
  nativeApi.getChampionStats(puuid, seasonCode, CHAMPION_LIMIT);

/** Every champion the viewed player played in the season, as one table. */
export function ChampionsPage() {
  const params = useParams();
  const gameName = params.gameName ?? '';
  const tagLine = params.tagLine ?? '';
  const { seasonCode, setSeasonCode, selectorValue } = useSeasonParam();
  const { profile, list: stats, loading, error } = usePlayerList(gameName, tagLine, seasonCode, fetchChampions);
  const [search, setSearch] = useState('');

  if (error !== null || (loading && stats.length === 0)) return <SubPageStatus error={error} />;

  const q = search.trim().toLowerCase();
  const rows = q === '' ? stats : stats.filter((s) => s.championName.toLowerCase().includes(q));
  const summary = (
    <>
      {stats.length} champions joués
      {profile !== null && profile.championsPlayed > 0 && (
        <span className="text-faint"> · {profile.championsPlayed} au global (toutes saisons)</span>
      )}
      {profile !== null && profile.masteryScore > 0 && (
        <span className="text-faint"> · score mastery {formatUserLocale(profile.masteryScore)}</span>
      )}
    </>
  );
  return (
    <SubPage
      gameName={gameName}
      tagLine={tagLine}
      selectorValue={selectorValue}
      title="ALL CHAMPIONS"
      summary={summary}
      controls={
        <>
          <input
            type="text"
            value={search}
            onChange={(e) => setSearch(e.target.value)}
            placeholder="Rechercher un champion"
            className="w-56 px-3 py-1.5 bg-bg-3 border border-line-strong text-text text-sm outline-none focus:border-cyan"
          />
          <SeasonSelect value={selectorValue} onChange={(value) => setSeasonCode(value === ALL_SEASONS ? null : value)} />
        </>
      }
    >
      <div className="mt-6">
        {rows.length === 0 && search !== '' ? (
          <div className="tile px-6 py-8 text-faint text-sm">Aucun champion ne correspond à « {search} ».</div>
        ) : (
          <ChampionTable stats={rows} />
        )}
      </div>
    </SubPage>
  );
}
