import { useNavigate } from 'react-router';

export interface MatchBackButtonProps {
  rootPuuid: string | null;
}

/** One step back: tab and player choices replace the entry, so this leaves the match page. */
export function MatchBackButton({ rootPuuid }: MatchBackButtonProps) {
  const navigate = useNavigate();
  return (
    <button type="button" onClick={() => void navigate(-1)} className="eyebrow-cyan cursor-pointer hover:underline">
      ← BACK
      {rootPuuid !== null && <span className="sr-only"> to root profile</span>}
    </button>
  );
}
