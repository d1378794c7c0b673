import { Fragment, useEffect, useState, type ReactNode } from 'react';
import { useParams } from 'react-router';
import { nativeApi } from '../../api/nativeApi';
import type { MatchDetail } from '../../api/types';
import { useSequenceGuard } from '../../hooks/useSequenceGuard';
import { MatchRow } from '../../components/MatchRow';
import { queueLabel } from '../../data/staticData';
import { formatFrenchDateTime } from '../../lib/time';
import { MatchBackButton } from './MatchBackButton';
import { MatchTabBar } from './MatchTabBar';
import { BuildRunesTab } from './build/BuildRunesTab';
import { findRootParticipant, patchLabel, selectedPuuid, toMatchHistoryEntry, type MatchTabKey } from './matchFrame';
import { MatchOverviewTab } from './overview/MatchOverviewTab';
import { StatsComparisonTab } from './stats/StatsComparisonTab';
import { useMatchQuery } from './useMatchQuery';
import { TimelineTab } from './timeline/TimelineTab';
import { useMatchTimeline } from './useMatchTimeline';

const CONTAINER = 'max-w-[1320px] mx-auto';

export function MatchPage() {
  const matchId = useParams().matchId ?? '';
  const address = useMatchQuery();
  const { root, active } = address;

  const [detail, setDetail] = useState<MatchDetail | null>(null);
  const [loading, setLoading] = useState(true);
  const [error, setError] = useState<string | null>(null);
  const guard = useSequenceGuard(matchId);
  // Asked from the same mount as the detail, whatever the tab, so it is on its way when needed.
  const timeline = useMatchTimeline(matchId);

  useEffect(() => {
    if (!matchId) return;
    const ticket = guard.begin('detail');
    setLoading(true);
    setError(null);
    nativeApi.getMatchDetail(matchId).then(
      (answer) => {
        if (!ticket.current()) return;
        setDetail(answer);
        setLoading(false);
      },
      (err: unknown) => {
        if (!ticket.current()) return;
        setDetail(null);
        setError(String(err));
        setLoading(false);
      },
    );
  }, [matchId, guard]);

  if (loading) {
    return <div className={`${CONTAINER} px-8 py-12 display text-[36px] text-dim`}>LOADING ····</div>;
  }
  if (detail === null) {
    return (
      <div className={`${CONTAINER} px-8 py-12`}>
        <div className="display text-[36px] text-magenta">MATCH NOT FOUND.</div>
        <div className="mono text-xs text-dim mt-3 wrap-anywhere">{error ?? ''}</div>
      </div>
    );
  }

  const rootParticipant = findRootParticipant(detail, root);
  const headerItems: ReactNode[] = [
    <MatchBackButton key="back" rootPuuid={root} />,
    <span key="queue">{queueLabel(detail.queueId).toUpperCase()}</span>,
    <span key="start" className="mono normal-case">
      {formatFrenchDateTime(detail.gameCreation)}
    </span>,
    <span key="patch">PATCH {patchLabel(detail.gameVersion)}</span>,
  ];

  // The build, statistics and timeline tabs are mounted here by their own modules.
  const content: Record<MatchTabKey, ReactNode> = {
    overview: <MatchOverviewTab match={detail} rootPuuid={root} timelineEvents={timeline.data?.events ?? null} />,
    graphiques: <StatsComparisonTab teams={detail.teams} gameDuration={detail.gameDuration} />,
    build: (
      <BuildRunesTab
        matchId={detail.matchId}
        teams={detail.teams}
        selectedPuuid={selectedPuuid(detail, address.player, rootParticipant)}
        onSelectPlayer={address.onSelectPlayer}
      />
    ),
    timeline: <TimelineTab matchId={detail.matchId} teams={detail.teams} />,
  };

  return (
    <div className={CONTAINER}>
      <div className="px-8 pt-8 pb-4">
        <div className="eyebrow-cyan flex flex-wrap items-center gap-3" data-testid="match-header">
          {headerItems.map((item, i) => (
            <Fragment key={i}>
              {i > 0 && <span aria-hidden="true">·</span>}
              {item}
            </Fragment>
          ))}
        </div>
        {rootParticipant !== null && (
          <div className="mt-4" data-testid="root-row">
            <MatchRow match={toMatchHistoryEntry(detail, rootParticipant)} rootPuuid={root} />
          </div>
        )}
      </div>
      <MatchTabBar active={active} onSelect={address.selectTab} />
      <div role="tabpanel" data-tab-panel={active}>
        {content[active]}
      </div>
      <div className="h-12" />
    </div>
  );
}
