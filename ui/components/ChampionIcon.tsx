import { championIconUrlById } from '../data/staticData';

export interface ChampionIconProps {
  championId: number;
  size?: number;
  className?: string;
}

export function ChampionIcon({ championId, size = 48, className }: ChampionIconProps) {
  const classes = 'relative inline-block rounded overflow-hidden bg-surface-2 border border-border';
  return (
    <span className={className ? `${classes} ${className}` : classes} style={{ width: size, height: size }}>
      <img src={championIconUrlById(championId)} alt="" loading="lazy" width={size} height={size} />
    </span>
  );
}
