import { useState } from 'react';
import { useParams } from 'react-router';
import { nativeApi } from '../../api/nativeApi';
import { usePlayerList } from '../../hooks/usePlayerList';
import { useEntryState } from '../../hooks/entryState';
import { SeasonSelect } from '../../components/SeasonSelect';
import { SubPage, SubPageStatus } from '../../components/SubPageFrame';
import { ALL_SEASONS, useSeasonParam } from '../../data/seasons';
import { uniqueKeys } from '../../lib/keys';
import { COPLAYER_COLUMNS, CoplayerRow } from './CoplayerRow';
import { SORT_COLUMNS, coplayerView, type CoplayerSortKey } from './coplayerList';

export interface SortHeaderProps {
  label: string;
  active: boolean;
  onClick: () => void;
}

export function SortHeader({ label, active, onClick }: SortHeaderProps) {
  return (
    <th className="px-3 py-2 text-right font-semibold">
      <button
        type="button"
        onClick={onClick}
        aria-pressed={active}
        className={`eyebrow cursor-pointer ${active ? 'text-gold' : 'hover:text-text'}`}
      >
        {label} {active ? '↓' : ''}
      </button>
    </th>
  );
}

const PAGER_BUTTON =
  'px-3 py-1.5 border border-line-strong mono text-xs cursor-pointer hover:border-cyan disabled:opacity-40 disabled:cursor-default disabled:hover:border-line-strong';

// No limit: the command's default takes every co-player.
const fetchCoplayers = (puuid: string, seasonCode: string | null) => nativeApi.getCoplayers(puuid, seasonCode);

/** Every player met in the stored matches of the viewed player, with their shared records. */
export function CoplayersPage() {
  const params = useParams();
  const gameName = params.gameName ?? '';
  const tagLine = params.tagLine ?? '';
  const { seasonCode, setSeasonCode, selectorValue } = useSeasonParam();

  const { profile, list: coplayers, loading, error } = usePlayerList(gameName, tagLine, seasonCode, fetchCoplayers);
  const rootPuuid = profile?.puuid ?? null;
  // Back to this page finds the list as it was left: its order, search, page and open row.
  const [sortKey, setSortKey] = useEntryState<CoplayerSortKey>('coplayers.sort', 'totalGames');
  const [search, setSearch] = useEntryState('coplayers.search', '');
  const [page, setPage] = useEntryState('coplayers.page', 0);
  const [expanded, setExpanded] = useEntryState<string | null>('coplayers.expanded', null);

  // The page index and the open row belong to one ordering of one list.
  const viewKey = JSON.stringify([gameName, tagLine, seasonCode, search, sortKey]);
  const [viewFor, setViewFor] = useState(viewKey);
  if (viewFor !== viewKey) {
    setViewFor(viewKey);
    setPage(0);
    setExpanded(null);
  }

  if (error !== null || (loading && coplayers.length === 0)) return <SubPageStatus error={error} />;

  const { kept, pageCount, rows } = coplayerView(coplayers, search, sortKey, page);
  const keys = uniqueKeys(rows.map((c) => c.puuid));
  return (
    <SubPage
      gameName={gameName}
      tagLine={tagLine}
      selectorValue={selectorValue}
      title="JOUEURS CROISÉS"
      summary={
        <>
          {coplayers.length} joueurs uniques dans les parties{' '}
          {seasonCode !== null ? 'de la saison sélectionnée' : 'crawlées'}
          <span className="text-faint"> · regroupé par identifiant Riot (renames inclus)</span>
        </>
      }
      controls={
        <SeasonSelect value={selectorValue} onChange={(value) => setSeasonCode(value === ALL_SEASONS ? null : value)} />
      }
    >
      <div className="flex items-center gap-4 mt-6">
        <input
          type="search"
          value={search}
          onChange={(e) => setSearch(e.target.value)}
          placeholder="Rechercher pseudo#tag…"
          className="mono text-sm w-80 px-3 py-1.5 bg-bg-3 border border-line-strong text-text outline-none focus:border-cyan"
        />
        <span className="flex-1" />
        <span className="mono text-xs text-faint" data-testid="count">
          {kept.length === coplayers.length ? `${coplayers.length} joueurs` : `${kept.length} / ${coplayers.length}`}
        </span>
      </div>

      <table className="w-full mt-3 text-sm border-collapse">
        <thead>
          <tr className="border-b border-line-strong">
            <th className="px-3 py-2 text-left eyebrow font-semibold">Joueur</th>
            {SORT_COLUMNS.map((column) => (
              <SortHeader
                key={column.key}
                label={column.label}
                active={column.key === sortKey}
                onClick={() => setSortKey(column.key)}
              />
            ))}
            <th />
          </tr>
        </thead>
        <tbody>
          {rows.length === 0 ? (
            <tr>
              <td colSpan={COPLAYER_COLUMNS} className="px-3 py-8 text-center text-faint">
                Aucun résultat pour cette recherche.
              </td>
            </tr>
          ) : (
            rows.map((coplayer, i) => (
              <CoplayerRow
                key={keys[i]}
                coplayer={coplayer}
                selectorValue={selectorValue}
                expanded={expanded === coplayer.puuid}
                onToggle={() => setExpanded((open) => (open === coplayer.puuid ? null : coplayer.puuid))}
                rootPuuid={rootPuuid}
                seasonCode={seasonCode}
              />
            ))
          )}
        </tbody>
      </table>

      {pageCount > 1 && (
        <div className="flex items-center justify-center gap-4 mt-4">
          <button
            type="button"
            disabled={page === 0}
            onClick={() => setPage((p) => Math.max(0, p - 1))}
            className={PAGER_BUTTON}
          >
            ← page précédente
          </button>
          <span className="mono text-xs text-dim">
            page {page + 1} / {pageCount}
          </span>
          <button
            type="button"
            disabled={page >= pageCount - 1}
            onClick={() => setPage((p) => Math.min(pageCount - 1, p + 1))}
            className={PAGER_BUTTON}
          >
            page suivante →
          </button>
        </div>
      )}
    </SubPage>
  );
}
