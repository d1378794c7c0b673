import { championImageUrl, useStaticDataVersion } from '../data/staticData';

export interface ChampionPortraitProps {
  championName: string;
  size?: number;
  className?: string;
}

/** A champion's image by name, in a rounded frame that stays empty until the version is known. */
export function ChampionPortrait({ championName, size = 48, className = '' }: ChampionPortraitProps) {
  const version = useStaticDataVersion();
  const classes = 'shrink-0 rounded bg-surface-2 border border-border overflow-hidden';
  return (
    <div className={className ? `${classes} ${className}` : classes} style={{ width: size, height: size }}>
      {version !== null && (
        <img
          src={championImageUrl(version, championName)}
          alt={championName}
          width={size}
          height={size}
          loading="lazy"
          className="block"
        />
      )}
    </div>
  );
}
