import { lazy, startTransition, Suspense, useEffect, useState, type ComponentType, type LazyExoticComponent } from 'react';
import { Route, Routes, useLocation, useNavigate } from 'react-router';
import { nativeApi } from '../api/nativeApi';
import { HomePage } from '../pages/home/HomePage';
import { AppLayout } from './AppLayout';

// Start-up evaluates only the frame and the home page, where the window opens; every other page's
// code is fetched the first time its route is visited.
const SettingsPage = lazy(() => import('../pages/setup/SettingsPage').then((m) => ({ default: m.SettingsPage })));
const ProfilePage = lazy(() => import('../pages/player/ProfilePage').then((m) => ({ default: m.ProfilePage })));
const CoplayersPage = lazy(() => import('../pages/coplayers/CoplayersPage').then((m) => ({ default: m.CoplayersPage })));
const ChampionsPage = lazy(() => import('../pages/champions/ChampionsPage').then((m) => ({ default: m.ChampionsPage })));
const LivePage = lazy(() => import('../pages/live/LivePage').then((m) => ({ default: m.LivePage })));
const MatchPage = lazy(() => import('../pages/match/MatchPage').then((m) => ({ default: m.MatchPage })));
const HistoryPage = lazy(() => import('../pages/history/HistoryPage').then((m) => ({ default: m.HistoryPage })));

// The header stays drawn while a page's code arrives.
function page(Page: LazyExoticComponent<ComponentType>) {
  return (
    <Suspense fallback={null}>
      <Page />
    </Suspense>
  );
}

export function App() {
  const [ready, setReady] = useState(false);
  const navigate = useNavigate();
  const { pathname } = useLocation();

  // Asked once: a key that stops working later is reported by the page whose command failed.
  useEffect(() => {
    let cancelled = false;
    const startPath = pathname;
    nativeApi.hasApiKey().then(
      (hasKey) => {
        if (cancelled) return;
        if (!hasKey && startPath !== '/setup') {
          // One transition for both: the frame is first drawn at /setup, once its code has come,
          // never at the page being left (which would ask the back-end for its lists).
          startTransition(() => {
            navigate('/setup', { replace: true });
            setReady(true);
          });
        } else {
          setReady(true);
        }
      },
      () => {
        if (!cancelled) setReady(true);
      },
    );
    return () => {
      cancelled = true;
    };
    // Runs at mount only; later navigation is not guarded.
  }, []);

  if (!ready) {
    return <div className="flex h-full items-center justify-center text-text-dim">chargement…</div>;
  }
  // No catch-all: an unknown path draws nothing, not even the header.
  return (
    <Routes>
      <Route element={<AppLayout />}>
        <Route index element={<HomePage />} />
        <Route path="/setup" element={page(SettingsPage)} />
        <Route path="/p/:gameName/:tagLine" element={page(ProfilePage)} />
        <Route path="/p/:gameName/:tagLine/coplayers" element={page(CoplayersPage)} />
        <Route path="/p/:gameName/:tagLine/champions" element={page(ChampionsPage)} />
        <Route path="/p/:gameName/:tagLine/lp-gains" element={page(HistoryPage)} />
        <Route path="/p/:gameName/:tagLine/live" element={page(LivePage)} />
        <Route path="/m/:matchId" element={page(MatchPage)} />
      </Route>
    </Routes>
  );
}
