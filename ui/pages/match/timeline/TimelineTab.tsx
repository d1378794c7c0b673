import { useState } from 'react';
import type { TeamDetail } from '../../../api/types';
import { KeyRefusedAdvice } from '../../../components/KeyRefusedAdvice';
import { useStaticDataVersion } from '../../../data/staticData';
import { useMatchTimeline } from '../useMatchTimeline';
import { StaticVersion } from './ChampIcon';
import { MatchCharts } from './MatchCharts';
import { TimelineEventsView } from './TimelineEventsView';
import { ToggleButton } from './ToggleButton';

type SubTab = 'events' | 'graphs';

const SUB_TABS: readonly { key: SubTab; label: string }[] = [
  { key: 'events', label: 'Événements' },
  { key: 'graphs', label: 'Graphiques' },
];

export interface TimelineTabProps {
  matchId: string;
  teams: readonly TeamDetail[];
}

/** The match's timeline: its events beside the minimap, or its charts. */
export function TimelineTab({ matchId, teams }: TimelineTabProps) {
  const { data, loading, error } = useMatchTimeline(matchId);
  const version = useStaticDataVersion();
  const [view, setView] = useState<SubTab>('events');

  let content = null;
  if (loading) {
    content = (
      <p className="mono text-faint" style={{ fontSize: 12 }}>
        Chargement de la timeline…
      </p>
    );
  } else if (error !== null) {
    content = (
      <>
        <p className="mono text-magenta wrap-anywhere" style={{ fontSize: 12 }}>
          Erreur timeline : {error}
        </p>
        <KeyRefusedAdvice error={error} />
      </>
    );
  } else if (data !== null) {
    content =
      view === 'events' ? (
        <TimelineEventsView teams={teams} events={data.events} />
      ) : (
        <MatchCharts teams={teams} frames={data.frames} events={data.events} />
      );
  }

  return (
    <section className="px-8 pt-6" data-testid="timeline-tab">
      <div className="flex" style={{ gap: 6, marginBottom: 16 }}>
        {SUB_TABS.map(({ key, label }) => (
          <ToggleButton key={key} large chosen={view === key} onClick={() => setView(key)}>
            {label}
          </ToggleButton>
        ))}
      </div>
      <StaticVersion value={version}>{content}</StaticVersion>
    </section>
  );
}
