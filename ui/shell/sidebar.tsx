import { ChevronRightIcon } from 'lucide-react';
import { Link, useLocation } from 'react-router';
import { useAppSettings } from '@/data/app-settings';
import { mergeClassNames } from '@/components/merge-class-names';
import { isNavItemActive, visibleNavGroups, type NavItem } from './nav-groups';

export function Sidebar() {
  const { pathname } = useLocation();
  const { data: showAdvanced = false } = useAppSettings(
    (settings) => settings !== null && settings.show_advanced_features !== 0,
  );
  return (
    <aside
      data-slot="sidebar"
      className="flex w-56 shrink-0 select-none flex-col border-r border-sidebar-border bg-sidebar text-sidebar-foreground"
    >
      <div className="flex h-14 shrink-0 items-center gap-2.5 border-b border-sidebar-border px-4">
        <div className="flex size-7 items-center justify-center rounded-md bg-sidebar-primary text-sm font-bold text-sidebar-primary-foreground">
          Q
        </div>
        <span className="font-display text-sm font-semibold tracking-tight">Quorvex</span>
      </div>
      <nav className="flex flex-1 flex-col gap-1 overflow-y-auto py-2">
        {visibleNavGroups(showAdvanced).map((group) => (
          <div key={group.title ?? ''} data-slot="sidebar-group">
            {group.title && (
              <div className="px-4 pb-1 pt-3 font-mono text-[10px] font-semibold uppercase tracking-widest text-sidebar-foreground/40">
                {group.title}
              </div>
            )}
            {group.items.map((item) => (
              <SidebarItem key={item.to} item={item} active={isNavItemActive(item.to, pathname)} />
            ))}
          </div>
        ))}
      </nav>
      <div className="border-t border-sidebar-border px-4 py-3 text-[10px] text-sidebar-foreground/40">
        Quorvex v1.0.0
      </div>
    </aside>
  );
}

function SidebarItem({ item, active }: { item: NavItem; active: boolean }) {
  const Icon = item.icon;
  return (
    <Link
      to={item.to}
      data-slot="sidebar-item"
      data-active={active}
      className={mergeClassNames(
        'mx-2 flex items-center gap-2.5 rounded-md px-3 py-2 text-sm font-medium',
        active
          ? 'bg-primary/15 text-primary'
          : 'text-sidebar-foreground/60 hover:bg-sidebar-accent hover:text-sidebar-foreground',
      )}
    >
      <Icon className="size-4 shrink-0" />
      <span className="truncate">{item.label}</span>
      {active && <ChevronRightIcon className="ml-auto size-3 shrink-0 opacity-50" />}
    </Link>
  );
}
