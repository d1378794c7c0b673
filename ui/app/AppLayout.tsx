import { useRef, useState, type FormEvent } from 'react';
import { Link, NavLink, Outlet, useNavigate } from 'react-router';
import { RateLimitMeter } from '../components/RateLimitMeter';
import { RiotIdInput, RiotIdMessages } from '../components/RiotIdInput';
import { playerPath, validateRiotId } from '../lib/riotId';
import { useScrollRestoration } from '../hooks/entryState';

export function AppLayout() {
  const navigate = useNavigate();
  const [search, setSearch] = useState({ name: '', tag: '' });
  const { valid } = validateRiotId(search.name, search.tag);
  const frame = useRef<HTMLDivElement>(null);
  useScrollRestoration(frame);

  // Only opens the player page: what the back-end already holds is shown, nothing is crawled.
  const onSearch = (event: FormEvent) => {
    event.preventDefault();
    if (!valid) return;
    navigate(playerPath(search.name, search.tag));
  };

  return (
    <div ref={frame} className="min-h-full flex flex-col">
      <header className="bg-bg-2 border-b-2 border-cyan sticky top-0 z-10">
        <div className="max-w-[1320px] mx-auto px-8 flex items-stretch">
          <Link to="/" className="display-cond text-cyan text-[28px] whitespace-nowrap py-4">
            SOLVANE
          </Link>
          {/* The search's messages sit in the free room beside it, inside the header: the fields
              stay put and nothing under the header is covered. */}
          <div className="flex-1 min-w-0 flex items-center justify-end px-3">
            <RiotIdMessages
              name={search.name}
              tag={search.tag}
              className="flex flex-col items-end rounded border border-loss/40 bg-bg-3 px-2 py-0.5 text-[11px] leading-[13px] text-loss"
            />
          </div>
          <form
            onSubmit={onSearch}
            role="search"
            className="flex items-center gap-2 border-l border-line-strong px-6"
          >
            <div className="w-64">
              <RiotIdInput name={search.name} tag={search.tag} onChange={setSearch} size="compact" />
            </div>
            <button
              type="submit"
              disabled={!valid}
              className="px-3 py-1.5 text-xs font-bold tracking-[0.1em] uppercase text-cyan border border-cyan/40 hover:border-cyan disabled:opacity-30 disabled:cursor-not-allowed"
            >
              ▶
            </button>
          </form>
          <div
            className="flex items-center border-l border-line-strong px-5"
            title="Quota d'appels Riot API (court terme · long terme)"
          >
            <RateLimitMeter />
          </div>
          <div className="flex items-center border-l border-line-strong px-5">
            <NavLink to="/setup" className="eyebrow hover:text-cyan">
              SETTINGS
            </NavLink>
          </div>
        </div>
      </header>
      <main className="flex-1">
        <Outlet />
      </main>
    </div>
  );
}
